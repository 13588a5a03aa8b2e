#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class QSocketNotifier;
struct xcb_connection_t;
struct xcb_get_property_reply_t;

namespace lab3 {

// Reads the text of an X selection without blocking the event loop. The
// toolkit's own clipboard waits seconds for an owner that does not answer,
// and the cycle's ticks stop meanwhile; this asks on a second connection
// and delivers the text when it arrives. The bytes are taken as they are,
// so a leading byte order mark stays part of the text. The connection is
// opened when first needed.
class SelectionReader : public QObject {
    Q_OBJECT

public:
    enum class Source { Clipboard, Selection };

    explicit SelectionReader(QObject *parent = nullptr);
    ~SelectionReader() override;

    // Only on X11; elsewhere the toolkit's clipboard is used as it is.
    bool available();
    bool waiting() const { return waiting_; }

    // Asks the owner of `source` for its text; `done` runs once it has all
    // arrived, with the text as UTF-8 (empty when there is none or the owner
    // stayed silent for kPatience). A newer request drops an older one.
    void request(Source source, std::function<void(std::string)> done);

    // Owners answer within milliseconds; a long text resets it with each
    // piece. Keys typed meanwhile wait for the paste, so it stays short.
    static constexpr int kPatience = 500; // ms without a word from the owner
    // The property is read this many bytes per request, each reply taken
    // when it has arrived, so that no event waits for megabytes to come over.
    static constexpr std::uint32_t kPieceBytes = 256 * 1024;

private:
    void readEvents();
    void handle(const void *event); // an xcb event; its type is anonymous in xcb.h
    void askForPiece();
    void takeReply();
    bool pieceArrived(const xcb_get_property_reply_t &reply);
    void dropPendingReply();
    void finish(bool arrived);
    void connectOnce();

    bool connectTried_ = false;
    xcb_connection_t *connection_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
    QTimer patience_;
    std::function<void(std::string)> done_;
    std::string data_;
    bool waiting_ = false;
    bool incremental_ = false;
    // The property read in progress: the request whose reply is awaited, the
    // next offset (32-bit units), and the bytes this property gave so far.
    bool replyPending_ = false;
    unsigned int replySequence_ = 0;
    std::uint32_t offset_ = 0;
    std::size_t propertyBytes_ = 0;
};

} // namespace lab3
