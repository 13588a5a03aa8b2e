// A freshly built main window whose errors are collected instead of boxed.
#pragma once

#include "ui/lab3form.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lab3 {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }

    void build()
    {
        form = std::make_unique<TLab3Form>();
        form->setErrorReport([this](const std::string &message) { errors.push_back(message); });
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

} // namespace lab3
