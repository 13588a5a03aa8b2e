// The timing diagram as a standalone SVG, sized to print at A4 width.
#include "trace/svg.h"

#include "trace/waveform.h"
#include "i18n/words.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace lab3 {
namespace {

// User units; the whole drawing is kPrintWidthMm wide on paper, so the
// 11-unit text prints at about 7 pt.
constexpr double kWidth = 800;
// write scales the height by kPrintWidthMm / kWidth, so the printed page keeps the viewBox's
// aspect.
constexpr double kPrintWidthMm = 180;
constexpr double kLabelWidth = 180;
constexpr double kRightMargin = 24;
// The plot runs from x = 180 to x = 776, leaving the left 180 units for lane names.
constexpr double kPlotLeft = kLabelWidth;
constexpr double kPlotRight = kWidth - kRightMargin;
constexpr double kTop = 40;
constexpr double kLaneHeight = 24;
constexpr double kBandHeight = 14;
constexpr double kAxisHeight = 44;
constexpr double kTickLength = 5;
constexpr double kFontSize = 11;
constexpr double kTextInset = 8;
constexpr double kMinMarkWidth = 2;   // a 1 ms click still shows on a long run
constexpr double kCharWidth = 7;      // generous width of one digit, for fitting numbers
// A run shorter than 1 ms still gets a 1 ms axis, and x never divides by zero.
constexpr std::uint64_t kMinSpanMicros = 1000;
constexpr int kMaxTicks = 10;
constexpr std::string_view kGrid = "#d0d0d0";
constexpr std::string_view kFont = "DejaVu Sans, Arial, sans-serif";

// Rounds to hundredths and always prints two decimals: 2.5 gives "2.50", -3.14159 gives "-3.14",
// and -0.004 rounds to 0 hundredths, so it prints "0.00" with no sign.
std::string num(double value)
{
    // Built from whole hundredths rather than printf or a stream, which follow
    // the locale (a decimal comma would break the file); the browser build's
    // library has no floating-point to_chars.
    const long long hundredths = std::llround(value * 100.0);
    // Negating in unsigned arithmetic gives the magnitude even for the most negative long long,
    // which has no positive counterpart.
    const unsigned long long magnitude = hundredths < 0 ? 0ull - static_cast<unsigned long long>(hundredths)
                                                        : static_cast<unsigned long long>(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

// Each channel becomes two lowercase hex digits, so it must lie in 0..255 for the kHex lookup.
std::string colour(Rgb rgb)
{
    constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (const int part : {redOf(rgb), greenOf(rgb), blueOf(rgb)}) {
        text += kHex[part >> 4];
        text += kHex[part & 0xf];
    }
    return text;
}

// 1, 2 or 5 times a power of ten microseconds: the smallest giving at most
// kMaxTicks steps over the span.
std::uint64_t tickStep(std::uint64_t span)
{
    // For a span of 4,300,000 us, 2 × 10^5 × 10 falls short and 5 × 10^5 × 10 = 5,000,000 does
    // not, so the ticks are 500 ms apart.
    for (std::uint64_t power = 1;; power *= 10) {
        for (const std::uint64_t factor : {1, 2, 5}) {
            if (power * factor * kMaxTicks >= span)
                return power * factor;
        }
    }
}

// formatMillis always includes a dot, so only fraction zeros are stripped: 1500000 gives
// "1500.000", then "1500.", then "1500"; 2500 gives "2.5".
std::string tickLabel(std::uint64_t micros)
{
    std::string text = formatMillis(micros);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

class Diagram {
public:
    // Only references are stored, so the Waveform and stream must outlive the Diagram.
    Diagram(const Waveform &waveform, std::ostream &out)
        : waveform_(waveform), out_(out), begin_(waveform.beginMicros),
          span_(std::max(waveform.endMicros - waveform.beginMicros, kMinSpanMicros))
    {
    }

    void write()
    {
        const std::size_t lanes = traceSignals().size();
        // With the 12 signals of traceSignals, this is 40 + 12 × 24 + 44 = 372 units, printed 372
        // × 180 / 800 = 83.7 mm high.
        const double height = kTop + kLaneHeight * static_cast<double>(lanes) + kAxisHeight;
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << num(kPrintWidthMm)
             << "mm\" height=\"" << num(height * kPrintWidthMm / kWidth) << "mm\" viewBox=\"0 0 " << num(kWidth)
             << ' ' << num(height) << "\" font-family=\"" << kFont << "\" font-size=\"" << num(kFontSize)
             << "\">\n"
             << "<title>" << localized("lab3 exchange cycle, timing diagram") << "</title>\n"
             << "<rect x=\"0\" y=\"0\" width=\"" << num(kWidth) << "\" height=\"" << num(height)
             << "\" fill=\"#ffffff\"/>\n"
             << "<text x=\"" << num(kTextInset) << "\" y=\"" << num(kTop / 2) << "\" font-weight=\"bold\">"
             << substituted(localized("lab3 exchange cycle, %1 to %2 ms; %3 earlier events dropped"),
                            {tickLabel(begin_), tickLabel(begin_ + span_), std::to_string(waveform_.dropped)})
             << "</text>\n";
        // The grid is written before the lanes, so the bands paint over its grey lines; the axis
        // sits just below the last lane.
        axis(kTop + kLaneHeight * static_cast<double>(lanes));
        for (std::size_t signal = 0; signal < lanes; ++signal)
            lane(signal, kTop + kLaneHeight * static_cast<double>(signal));
        out_ << "</svg>\n";
    }

private:
    double x(std::uint64_t micros) const
    {
        // A linear map of [begin_, begin_ + span_] onto the plot: with span_ 2000 us, begin_ + 500
        // lands at 180 + 0.25 × 596 = 329.
        const double fraction = static_cast<double>(micros - begin_) / static_cast<double>(span_);
        return kPlotLeft + fraction * (kPlotRight - kPlotLeft);
    }

    void axis(double bottom)
    {
        const std::uint64_t step = tickStep(span_);
        out_ << "<g stroke=\"" << kGrid << "\" stroke-width=\"1\">\n";
        // The first tick is begin_ rounded up to a multiple of step, so begin_ 1,234,000 and step
        // 500,000 give 1,500,000. Three loops repeat the same ticks for the grid lines, the tick
        // marks and the labels.
        for (std::uint64_t t = (begin_ + step - 1) / step * step; t <= begin_ + span_; t += step)
            out_ << "<line x1=\"" << num(x(t)) << "\" y1=\"" << num(kTop) << "\" x2=\"" << num(x(t))
                 << "\" y2=\"" << num(bottom) << "\"/>\n";
        out_ << "</g>\n<g stroke=\"#000000\" stroke-width=\"1\">\n"
             << "<line x1=\"" << num(kPlotLeft) << "\" y1=\"" << num(bottom) << "\" x2=\"" << num(kPlotRight)
             << "\" y2=\"" << num(bottom) << "\"/>\n";
        for (std::uint64_t t = (begin_ + step - 1) / step * step; t <= begin_ + span_; t += step)
            out_ << "<line x1=\"" << num(x(t)) << "\" y1=\"" << num(bottom) << "\" x2=\"" << num(x(t))
                 << "\" y2=\"" << num(bottom + kTickLength) << "\"/>\n";
        out_ << "</g>\n<g text-anchor=\"middle\">\n";
        for (std::uint64_t t = (begin_ + step - 1) / step * step; t <= begin_ + span_; t += step)
            out_ << "<text x=\"" << num(x(t)) << "\" y=\"" << num(bottom + kTickLength + kFontSize + 2)
                 << "\">" << tickLabel(t) << "</text>\n";
        out_ << "</g>\n<text x=\"" << num(kPlotRight) << "\" y=\"" << num(bottom + kAxisHeight - 6)
             << "\" text-anchor=\"end\">" << localized("time, ms") << "</text>\n";
    }

    // The value of one signal over the span, as (from, to, value) pieces.
    template <typename Piece>
    void pieces(std::size_t signal, Piece piece) const
    {
        // Changes are in time order, so each one closes the piece opened by the previous one; a
        // change at the same moment as from yields no zero-width piece.
        std::uint64_t from = begin_;
        std::uint32_t value = waveform_.initial[signal];
        for (const SignalChange &change : waveform_.changes) {
            if (change.signal != signal)
                continue;
            if (change.micros > from)
                piece(from, change.micros, value);
            from = change.micros;
            value = change.value;
        }
        if (begin_ + span_ > from)
            piece(from, begin_ + span_, value);
    }

    void lane(std::size_t signal, double top)
    {
        const TraceSignal &s = traceSignals()[signal];
        const double centre = top + kLaneHeight / 2;
        const double bandTop = centre - kBandHeight / 2;
        out_ << "<g id=\"" << s.name << "\">\n<text x=\"" << num(kTextInset) << "\" y=\""
             << num(centre + kFontSize / 3) << "\">" << localized(s.label) << "</text>\n";
        // Wires and pulses get a baseline at the band's bottom edge, so a low stretch shows as
        // that line alone.
        if (s.kind != SignalKind::number)
            out_ << "<line x1=\"" << num(kPlotLeft) << "\" y1=\"" << num(bandTop + kBandHeight) << "\" x2=\""
                 << num(kPlotRight) << "\" y2=\"" << num(bandTop + kBandHeight)
                 << "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
        pieces(signal, [&](std::uint64_t from, std::uint64_t to, std::uint32_t value) {
            const double left = x(from);
            const double width = x(to) - left;
            if (s.kind == SignalKind::number) {
                out_ << "<rect x=\"" << num(left) << "\" y=\"" << num(bandTop) << "\" width=\"" << num(width)
                     << "\" height=\"" << num(kBandHeight) << "\" fill=\"none\" stroke=\"#000000\"/>\n";
                const std::string text = std::to_string(value);
                // A number is written only if the box allows one character width per digit plus
                // one, so "400" needs 28 units.
                if (width >= kCharWidth * static_cast<double>(text.size() + 1))
                    out_ << "<text x=\"" << num(left + width / 2) << "\" y=\"" << num(centre + kFontSize / 3)
                         << "\" text-anchor=\"middle\">" << text << "</text>\n";
            } else if (value != 0) {
                // A 1 ms click on a 60 s span would be 596 × 1000 / 60,000,000 ≈ 0.01 units wide,
                // so pulses are widened to 2 units; wires keep their true width.
                const double shown = s.kind == SignalKind::pulse ? std::max(width, kMinMarkWidth) : width;
                out_ << "<rect x=\"" << num(left) << "\" y=\"" << num(bandTop) << "\" width=\"" << num(shown)
                     << "\" height=\"" << num(kBandHeight) << "\" fill=\"" << colour(s.colour)
                     << "\" shape-rendering=\"crispEdges\"/>\n";
            }
        });
        out_ << "</g>\n";
    }

    const Waveform &waveform_;
    std::ostream &out_;
    std::uint64_t begin_;
    std::uint64_t span_;
};

} // namespace

// The temporary Waveform lives until the end of this full expression, so it outlives write().
void writeSvg(const Trace &trace, std::ostream &out) { Diagram(toWaveform(trace), out).write(); }

} // namespace lab3
