#pragma once

#include "HelpContent.h"

#include <QTextBrowser>

// One help topic laid out as selectable rich text: the title, then each block, in a column
// at most 680 pixels wide.
class HelpTopicView : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int maximumTextWidth = 680;

    explicit HelpTopicView(QWidget *parent = nullptr);

    void setTopic(const HelpTopic &topic);

    // The topic as HTML for the palette's colours and the application's fonts.
    static QString html(const HelpTopic &topic, const QPalette &palette);

    // Inline Markdown as HTML: **bold** and `code`; everything else, unpaired markers
    // included, stays literal text.
    static QString inlineHtml(const QString &markdown);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitTextWidth();
};
