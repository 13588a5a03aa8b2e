/*
 * Finds each caption's Label by its component's record name and replaces that Label's text with
 * the caption's UTF-8 text.
 */
#include "ui/captionswitch.h"

#include "ui/label.h"

#include <QWidget>

#include <stdexcept>

namespace lab3 {

void showCaptions(QWidget &window, CaptionSet set)
{
    for (const CaptionText &caption : captionsOf(set)) {
        const std::string_view name = record(caption.component).name;
        auto *label = window.findChild<Label *>(QString::fromUtf8(name.data(), qsizetype(name.size())));
        // A missing Label throws at once, so captions already applied keep their new text.
        if (!label)
            throw std::logic_error("a caption for a label the window lacks");
        label->setText(QString::fromUtf8(caption.text.data(), qsizetype(caption.text.size())));
    }
}

} // namespace lab3
