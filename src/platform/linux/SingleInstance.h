#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One running tray app per user session: the first start owns the name
// net.brindlecove.snipwell on the session bus; a later start hands its request ("library",
// "settings" or "" for nothing in particular) to the running one and ends.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.brindlecove.snipwell.App")
public:
    enum class Claim {
        owned,   // this process is the one
        running, // another process is; the request was handed to it
        noBus,   // no session bus: whether another runs cannot be known
        failed,  // another runs but did not take the request
    };

    explicit SingleInstance(QObject *parent = nullptr);

    // Takes the name, or hands the request to its owner. Why it failed is in error().
    Claim claim(const QString &request);
    QString error() const { return m_error; }

    // Called with each request another start hands over (main thread).
    void setRequestHandler(std::function<void(const QString &)> handler) { m_handler = std::move(handler); }

public slots:
    // The bus method another start calls.
    Q_SCRIPTABLE void Open(const QString &request);

private:
    QString m_error;
    std::function<void(const QString &)> m_handler;
};
