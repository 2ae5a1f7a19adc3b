#pragma once

#include "platform/AlertSound.h"

#include <QApplication>

// The X server's bell, through Qt.
class QtAlertSound : public platform::AlertSound {
public:
    void beep() override { QApplication::beep(); }
};
