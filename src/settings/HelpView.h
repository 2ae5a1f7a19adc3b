#pragma once

#include "HelpContent.h"

#include <QWidget>

#include <functional>
#include <optional>

class HelpTopicView;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// The help window's content: a sidebar with the search field and the topics that match it,
// and the selected topic beside it ("Pick a topic" when none is, "No topics match" when the
// search finds none). Esc clears the search, or with none closes the window.
class HelpView : public QWidget {
    Q_OBJECT
public:
    explicit HelpView(QList<HelpTopic> topics, QWidget *parent = nullptr);

    // The topic shown on the right; the first topic at start.
    std::optional<QString> selection() const { return m_selection; }
    // Shows the topic, clearing a search that hides it. An unknown id changes nothing.
    void showTopic(const QString &id);

    QString query() const;

    // Called when the window is hidden (closed), for its frame to be saved.
    void setOnHide(std::function<void()> onHide) { m_onHide = std::move(onHide); }

    // The parts, for tests and screenshots.
    QLineEdit *searchField() const { return m_search; }
    QListWidget *topicList() const { return m_list; }
    HelpTopicView *topicView() const { return m_topicView; }
    bool showsPlaceholder() const;
    QString placeholderText() const;
    // The ids of the topics listed, in order.
    QStringList listedIds() const;

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void queryChanged(const QString &query);
    void listSelectionChanged();
    void fillList(const QList<HelpTopic> &topics);
    void showSelection();

    QList<HelpTopic> m_topics;
    std::optional<QString> m_selection;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_detail = nullptr;
    HelpTopicView *m_topicView = nullptr;
    QWidget *m_placeholder = nullptr;
    QLabel *m_placeholderText = nullptr;
    bool m_filling = false;
    std::function<void()> m_onHide;
};
