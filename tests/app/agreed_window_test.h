#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/main_options_view_controller.h"
#include "app/main_window.h"
#include "platform/system/defaults.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {

// The application launched as after an earlier agreement (so no agreement comes over the window),
// its window 1280 × 800 and active; closed again after each test.
class AgreedWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerScreens(); }

  void SetUp() override {
    system::Defaults& defaults = system::Defaults::standard();
    defaults.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
    defaults.synchronize();
    delegate_.willFinishLaunching();
    delegate_.didFinishLaunching({});
    window().resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  }

  void TearDown() override { closeAllWindows(); }

  MainWindow& window() { return *delegate_.window(); }
  MainOptionsViewController& home() { return *window().rootViewController(); }

  // Drags the file over the window and lets go, as a file manager does.
  void drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &dropped);
  }

  AppDelegate delegate_;
};

}  // namespace drawlume::testing
