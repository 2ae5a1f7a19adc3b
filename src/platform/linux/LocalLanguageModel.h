#pragma once

#include "platform/LanguageModel.h"

#include <QJsonDocument>
#include <QUrl>

#include <atomic>

// A language model served on this computer through the OpenAI-style chat-completions
// interface (llama.cpp's server, Ollama and the like), at the address in the preference
// "languageModelURL". Addresses off this computer are refused: clip text never leaves the
// machine. No proxy is used and no redirect followed. Blocking; any thread, one call at a
// time per thread.
class LocalLanguageModel : public platform::LanguageModel {
public:
    // How long a model list and an answer may take.
    static constexpr int listTimeoutMs = 500;
    static constexpr int defaultAnswerTimeoutMs = 60000;

    explicit LocalLanguageModel(int answerTimeoutMs = defaultAnswerTimeoutMs);

    // True when the endpoint lists at least one model within half a second.
    bool isAvailable() override;
    Result<QString> respond(const QString &instructions, const QString &prompt) override;
    void abort() override { m_aborted = true; }
    std::optional<QString> refusal(const QString &address) const override;

    // Whether the address names this computer (a loopback address or "localhost").
    static bool isLoopback(const QUrl &url);

private:
    // The endpoint at the address, or why it cannot be used.
    static Result<QUrl> endpoint(const QString &address);
    // The model names the endpoint lists.
    Result<QStringList> models(const QUrl &base);
    Result<QJsonDocument> exchange(const QUrl &url, const QByteArray *body, int timeoutMs);

    int m_answerTimeoutMs;
    std::atomic<bool> m_aborted = false;
};
