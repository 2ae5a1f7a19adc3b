#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Modal questions and messages, where the user must act. Tests answer them. Main thread only.
class Alerts {
public:
    enum class Style { information, warning, critical };

    struct Question {
        Style style = Style::information;
        QString message;
        QString informative;
        QStringList buttons = {};             // the first answers yes; empty: one "OK"
        std::optional<QString> checkBox = {}; // a box under the text, ticked at first
        // The button Return presses. A question whose yes destroys something names another,
        // so that a hurried Return cannot.
        int defaultButton = 0;
    };

    struct Answer {
        int button = -1;     // the index of the button pressed; -1 when dismissed otherwise
        bool checked = false; // the box, when there is one
    };

    virtual ~Alerts() = default;

    // Shows the question in front of every other window and waits for the answer.
    virtual Answer ask(const Question &question) = 0;
};

} // namespace platform
