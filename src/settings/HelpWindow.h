#pragma once

#include <QObject>
#include <QString>

#include <memory>

class HelpView;

// The "Snipwell Help" window: made on the first show, then kept; closing only hides it, and
// it comes back with its topic and search. Its size and place are remembered. Main thread.
class HelpWindow : public QObject {
    Q_OBJECT
public:
    static inline const QString frameName = QStringLiteral("SnipwellHelp");

    explicit HelpWindow(QObject *parent = nullptr);
    ~HelpWindow() override;

    // Opens the window, or brings it back, in front of the others.
    void show();
    // Shows the window at that topic (see HelpContent for the ids).
    void showTopic(const QString &id);

    // The window, or null before the first show.
    HelpView *window() const { return m_view.get(); }

private:
    void create();

    std::unique_ptr<HelpView> m_view;
};
