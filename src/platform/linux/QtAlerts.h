#pragma once

#include "platform/Alerts.h"

// Questions as Qt message boxes, raised in front of every window.
class QtAlerts : public platform::Alerts {
public:
    Answer ask(const Question &question) override;
};
