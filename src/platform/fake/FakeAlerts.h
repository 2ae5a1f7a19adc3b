#pragma once

#include "platform/Alerts.h"

#include <QList>

namespace platform {

// Answers every question the same way. Control side: answerWith(); what was asked: asked().
class FakeAlerts : public Alerts {
public:
    void answerWith(int button, bool checked = true) { m_answer = {button, checked}; }
    const QList<Question> &asked() const { return m_asked; }

    Answer ask(const Question &question) override
    {
        m_asked.append(question);
        return m_answer;
    }

private:
    Answer m_answer{0, true};
    QList<Question> m_asked;
};

} // namespace platform
