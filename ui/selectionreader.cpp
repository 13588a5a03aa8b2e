#include "ui/selectionreader.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <xcb/xcb.h>
#include <xcb/xcbext.h> // replies taken without waiting

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace lab3 {

namespace {

constexpr std::uint32_t kUnitBytes = 4; // offsets and lengths count 32-bit units
// A pasted text is kept and edited where it lands. Room beyond it lets the
// text it lands in, and keys typed into it later, go in without moving
// megabytes to a fresh block.
constexpr std::size_t kRoomToEdit = 64 * 1024;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

SelectionReader::SelectionReader(QObject *parent) : QObject(parent)
{
    patience_.setSingleShot(true);
    patience_.setInterval(kPatience);
    connect(&patience_, &QTimer::timeout, this, [this] { finish(false); });
}

bool SelectionReader::available()
{
    connectOnce();
    return connection_ != nullptr;
}

// The second connection is opened at the first paste, not with the window:
// its set-up and the atoms' round trip would delay the window's first frame.
void SelectionReader::connectOnce()
{
    if (std::exchange(connectTried_, true) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    window_ = xcb_generate_id(connection_);
    // An unmapped window of our own receives the text as a property; the
    // property events carry the pieces of a long text.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // Asked all at once: one round trip.
    const std::pair<const char *, std::uint32_t *> atoms[] = {
        {"CLIPBOARD", &clipboard_}, {"UTF8_STRING", &utf8_}, {"INCR", &incr_}, {"LAB3_PASTE", &property_}};
    std::array<xcb_intern_atom_cookie_t, std::size(atoms)> cookies{};
    for (std::size_t i = 0; i < cookies.size(); ++i)
        cookies[i] = xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(atoms[i].first)), atoms[i].first);
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookies[i], nullptr));
        *atoms[i].second = reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
    }
    xcb_flush(connection_);

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SelectionReader::readEvents);
}

SelectionReader::~SelectionReader()
{
    if (connection_)
        xcb_disconnect(connection_);
}

void SelectionReader::request(Source source, std::function<void(std::string)> done)
{
    connectOnce();
    if (!connection_)
        return;
    done_ = std::move(done);
    data_ = std::string();
    waiting_ = true;
    incremental_ = false;
    dropPendingReply();
    // A piece of an older, dropped answer must not join this one.
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, source == Source::Clipboard ? clipboard_ : std::uint32_t(XCB_ATOM_PRIMARY), utf8_,
                          property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    patience_.start();
}

void SelectionReader::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        const Reply<xcb_generic_event_t> owned(event);
        handle(event);
    }
    // Reading the events also read whatever part of a reply had come.
    takeReply();
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        finish(false);
    }
}

void SelectionReader::handle(const void *generic)
{
    if (!waiting_)
        return;
    switch (static_cast<const xcb_generic_event_t *>(generic)->response_type & ~0x80) {
    case XCB_SELECTION_NOTIFY: {
        const auto &notify = *static_cast<const xcb_selection_notify_event_t *>(generic);
        if (notify.requestor != window_ || incremental_ || replyPending_)
            return;
        if (notify.property == XCB_ATOM_NONE) {
            finish(false); // the owner has no text
            return;
        }
        offset_ = 0;
        propertyBytes_ = 0;
        askForPiece();
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto &notify = *static_cast<const xcb_property_notify_event_t *>(generic);
        if (!incremental_ || replyPending_ || notify.window != window_ || notify.atom != property_
            || notify.state != XCB_PROPERTY_NEW_VALUE)
            return;
        patience_.start();
        offset_ = 0;
        propertyBytes_ = 0;
        askForPiece();
        return;
    }
    default:
        return;
    }
}

// Asks for the property's next piece. The server deletes the property with
// the reply that holds its last bytes, which tells an owner sending a long
// text to send the next part.
void SelectionReader::askForPiece()
{
    const auto cookie = xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, offset_,
                                         kPieceBytes / kUnitBytes);
    replySequence_ = cookie.sequence;
    replyPending_ = true;
    xcb_flush(connection_);
}

// Takes the awaited reply if it has come, never waiting for it.
void SelectionReader::takeReply()
{
    if (!replyPending_)
        return;
    void *raw = nullptr;
    xcb_generic_error_t *error = nullptr;
    if (!xcb_poll_for_reply(connection_, replySequence_, &raw, &error))
        return;
    replyPending_ = false;
    const Reply<xcb_get_property_reply_t> reply(static_cast<xcb_get_property_reply_t *>(raw));
    const Reply<xcb_generic_error_t> ownedError(error);
    if (!waiting_)
        return;
    if (!reply || !pieceArrived(*reply)) {
        finish(false);
        return;
    }
    patience_.start();
    if (reply->bytes_after > 0) {
        askForPiece();
        // Its reply may already be here when the socket has nothing more.
        takeReply();
    } else if (!incremental_ || propertyBytes_ == 0) {
        // The whole text, or an empty piece that ends a long text; a text
        // that just turned incremental waits for its first piece.
        if (reply->type != incr_ || incremental_)
            finish(true);
        else
            incremental_ = true;
    }
}

// Appends a reply's bytes to data_; false when they are not text.
bool SelectionReader::pieceArrived(const xcb_get_property_reply_t &reply)
{
    if (reply.type == incr_ && !incremental_ && offset_ == 0)
        return true; // deleting the property asked for the first piece
    if (reply.type == XCB_ATOM_NONE)
        return true; // no bytes at all
    if (reply.format != 8)
        return false;
    const auto length = std::size_t(xcb_get_property_value_length(&reply));
    // The rest of it comes without copies.
    data_.reserve(data_.size() + length + reply.bytes_after + kRoomToEdit);
    data_.append(static_cast<const char *>(xcb_get_property_value(&reply)), length);
    propertyBytes_ += length;
    offset_ += kPieceBytes / kUnitBytes;
    return true;
}

void SelectionReader::dropPendingReply()
{
    if (replyPending_)
        xcb_discard_reply(connection_, replySequence_);
    replyPending_ = false;
}

void SelectionReader::finish(bool arrived)
{
    if (!waiting_)
        return;
    waiting_ = false;
    incremental_ = false;
    dropPendingReply();
    patience_.stop();
    auto done = std::move(done_);
    done_ = nullptr;
    std::string data;
    data.swap(data_);
    if (!done)
        return;
    if (!arrived) {
        done(std::string());
        return;
    }
    // Valid UTF-8 is taken as it is: the toolkit's own conversion would drop a
    // leading BOM, and megabytes need no round trip. Anything else is decoded
    // as the toolkit would, bad bytes becoming replacement characters.
    if (QUtf8StringView(data).isValidUtf8()) {
        done(std::move(data));
        return;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(QByteArrayView(data.data(), qsizetype(data.size())));
    data = std::string();
    done(text.toStdString());
}

} // namespace lab3
