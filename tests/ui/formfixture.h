// A freshly built main window whose errors are collected instead of boxed.
#pragma once

#include "ui/lab3form.h"
#include "ui/qtcountdowns.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lab3 {

// The texts of the menu a right click on `widget` opens, which is closed
// again; none when it opens none.
inline QStringList contextMenuTexts(QWidget *widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    menu->close();
    return texts;
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    void build(CountdownBackend countdowns = availableCountdownBackend())
    {
        form = std::make_unique<TLab3Form>(nullptr, kSchematicColours, countdowns);
        form->setErrorReport([this](const std::string &message) { errors.push_back(message); });
    }

    // The countdowns of a window built on Qt's timers, whose platform a test
    // can stand in for.
    QtCountdowns &qtCountdowns()
    {
        auto *countdowns = qobject_cast<QtCountdowns *>(&form->countdowns());
        if (!countdowns)
            throw std::logic_error("the window does not run on Qt's timers");
        return *countdowns;
    }

    // Shown and active, as at first show on a desktop.
    void showActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The client area as painted, one image pixel per window pixel.
    QImage paintedClient() const
    {
        return form->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TLab3Form> form;
    std::vector<std::string> errors;
};

// The window on Qt's precise timers, for what needs a stand-in for their
// platform: only they can be refused, since the timerfd's countdowns take no
// platform resource of their own.
class QtTimersFormTest : public FormTest {
protected:
    void SetUp() override { build(CountdownBackend::qtPrecise); }
};

} // namespace lab3
