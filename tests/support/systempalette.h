#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <initializer_list>
#include <optional>
#include <utility>

namespace lab3::testsupport {

// A desktop's colours for one widget test: set() gives the application's
// palette these roles, restore() (or the end of the fixture) brings back the
// palette from before.
class SystemPalette {
public:
    SystemPalette() = default;
    SystemPalette(const SystemPalette &) = delete;
    SystemPalette &operator=(const SystemPalette &) = delete;
    ~SystemPalette() { restore(); }

    void set(std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
    {
        saved_ = QApplication::palette();
        QPalette system = *saved_;
        for (const auto &[role, colour] : colours)
            system.setColor(role, colour);
        QApplication::setPalette(system);
    }

    void restore()
    {
        if (saved_)
            QApplication::setPalette(*std::exchange(saved_, std::nullopt));
    }

private:
    std::optional<QPalette> saved_;
};

} // namespace lab3::testsupport
