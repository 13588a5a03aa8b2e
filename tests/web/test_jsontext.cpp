// The JSON text the page's tables go over in: commas between items only,
// strings escaped where JSON requires it and nowhere else.
#include "web/jsontext.h"

#include <gtest/gtest.h>

#include <string>

using namespace lab3;

TEST(JsonText, PutsCommasBetweenMembersAndItemsOnly)
{
    JsonText json;
    json.beginObject()
        .key("name").string("Button1")
        .key("left").number(-3)
        .key("shown").boolean(true)
        .key("empty").beginArray().endArray()
        .key("items").beginArray()
        .beginObject().key("a").number(1).endObject()
        .beginObject().endObject()
        .number(0)
        .endArray()
        .key("off").boolean(false)
        .endObject();
    EXPECT_EQ(json.text(),
              R"({"name":"Button1","left":-3,"shown":true,"empty":[],"items":[{"a":1},{},0],"off":false})");
}

TEST(JsonText, EscapesQuotesBackslashesAndControlCharactersOnly)
{
    struct Row {
        std::string text;
        std::string json;
    };
    const Row rows[] = {
        {"", R"("")"},
        {"\"Ready\"", R"("\"Ready\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nnext\ttab\r", R"("line\u000anext\u0009tab\u000d")"},
        {std::string("\x00\x1f", 2), R"("\u0000\u001f")"},
        {"/ \x7f", "\"/ \x7f\""},
        // UTF-8 goes as it is: Cyrillic, an ellipsis.
        {"Скорость\xE2\x80\xA6", "\"Скорость\xE2\x80\xA6\""},
    };
    for (const Row &row : rows) {
        JsonText json;
        json.string(row.text);
        EXPECT_EQ(json.text(), row.json) << row.json;
    }
}
