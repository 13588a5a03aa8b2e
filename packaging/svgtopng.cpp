// Renders the scalable application icon into the fixed-size PNG that icon
// themes also want, so the two pictures never drift apart.
// Usage: svgtopng <in.svg> <out.png> <size>

#include "svgicon.h"

#include <QString>

#include <cstdio>

namespace {

enum Argument { Program, Input, Output, Size, ArgumentCount };

int fail(const char *message, const char *what)
{
    std::fprintf(stderr, "svgtopng: %s: %s\n", message, what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != ArgumentCount)
        return fail("usage", "svgtopng <in.svg> <out.png> <size>");

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[Input]));
    if (!renderer.isValid())
        return fail("cannot read the SVG", argv[Input]);

    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[Size]).toInt(&isNumber);
    if (!isNumber || size <= 0)
        return fail("not a pixel size", argv[Size]);

    if (!lab3::renderIcon(renderer, size).save(QString::fromLocal8Bit(argv[Output]), "PNG"))
        return fail("cannot write the PNG", argv[Output]);
    return 0;
}
