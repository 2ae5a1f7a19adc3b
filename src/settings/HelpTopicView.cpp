/*
 * Turns a help topic into HTML and shows it in a text browser. setTopic() calls html(), which lays
 * out the title and the blocks in turn and sends running text through inlineHtml(); that cuts out
 * the code spans and hands the stretches between them to boldHtml(). Text is escaped piece by
 * piece on the way, so a "<" in a topic shows as typed. Separately, the constructor and each
 * resize call fitTextWidth() to set the wrap width.
 */
#include "HelpTopicView.h"

#include "ui/Style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>

namespace {

// A 10 pt application font and a scale of 1.7 give "17.0pt". QString::number() writes a decimal
// point in every locale, as CSS needs.
QString fontSize(qreal scale)
{
    return QString::number(QApplication::font().pointSizeF() * scale, 'f', 1) + u"pt";
}

QString colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

QString boldHtml(const QString &plain)
{
    // The lazy "+?" stops at the nearest closing pair, so "**a** or **b**" gives two bold runs
    // instead of one long one.
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    QString html;
    qsizetype at = 0;
    for (auto it = bold.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        html += plain.mid(at, match.capturedStart() - at).toHtmlEscaped();
        html += u"<b>" + match.captured(1).toHtmlEscaped() + u"</b>";
        at = match.capturedEnd();
    }
    return html + plain.mid(at).toHtmlEscaped();
}

} // namespace

HelpTopicView::HelpTopicView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    // In this mode the number set by fitTextWidth() counts as pixels.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    document()->setDocumentMargin(24);
    fitTextWidth();
}

// Colours and font sizes are written into the HTML here, so they do not follow a later change
// until this is called again.
void HelpTopicView::setTopic(const HelpTopic &topic)
{
    setHtml(html(topic, palette()));
}

QString HelpTopicView::inlineHtml(const QString &markdown)
{
    // Code first, so asterisks inside code stay as typed.
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped();
    QString html;
    qsizetype at = 0;
    for (auto it = code.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Bold pairs are matched within this stretch alone, so a pair that encloses a code span
        // stays literal.
        html += boldHtml(markdown.mid(at, match.capturedStart() - at));
        // A name or path stays on one line; a command may wrap between its words.
        const QString wrap = match.captured(1).contains(u' ') ? QString() : u"; white-space:nowrap"_qs;
        html += u"<span style=\"font-family:'" + mono + u"'" + wrap + u"\">" + match.captured(1).toHtmlEscaped() +
                u"</span>";
        at = match.capturedEnd();
    }
    return html + boldHtml(markdown.mid(at));
}

// The title, headings and key names are only escaped; paragraphs, bullet items and key
// descriptions get inline markup.
QString HelpTopicView::html(const HelpTopic &topic, const QPalette &palette)
{
    const QString quiet = colorName(Style::secondaryText(palette, QPalette::Base));
    const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped();
    QString html = u"<p style=\"font-size:" + fontSize(1.7) +
                   u"; font-weight:600; margin-top:0; margin-bottom:10px\">" + topic.title.toHtmlEscaped() + u"</p>";
    for (const HelpBlock &block : topic.blocks) {
        switch (block.kind) {
        case HelpBlock::Kind::heading:
            html += u"<p style=\"font-size:" + fontSize(1.2) + u"; font-weight:600; margin-top:10px; "
                    u"margin-bottom:6px\">" + block.text.toHtmlEscaped() + u"</p>";
            break;
        case HelpBlock::Kind::paragraph:
            html += u"<p style=\"white-space:pre-wrap; margin-top:0; margin-bottom:8px\">" + inlineHtml(block.text) +
                    u"</p>";
            break;
        case HelpBlock::Kind::bullets:
            html += u"<table cellspacing=\"0\" cellpadding=\"2\" style=\"margin-top:0; margin-bottom:8px\">";
            for (const QString &item : block.items)
                html += u"<tr><td style=\"color:" + quiet + u"; padding-right:6px\">\u2022</td><td>" +
                        inlineHtml(item) + u"</td></tr>";
            html += u"</table>";
            break;
        case HelpBlock::Kind::keys:
            html += u"<table cellspacing=\"0\" cellpadding=\"3\" style=\"margin-top:0; margin-bottom:8px\">";
            for (const auto &[key, description] : block.rows)
                html += u"<tr><td style=\"font-family:'" + mono + u"'; font-weight:500; font-size:" + fontSize(0.95) +
                        u"; padding-right:18px; white-space:nowrap\">" + key.toHtmlEscaped() + u"</td><td>" +
                        inlineHtml(description) + u"</td></tr>";
            html += u"</table>";
            break;
        }
    }
    return html;
}

void HelpTopicView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    fitTextWidth();
}

void HelpTopicView::fitTextWidth()
{
    // The column follows the window until it is 680 wide, then stays there.
    const int width = qMin(maximumTextWidth, viewport()->width());
    // Past the maximum the width stops changing, so widening the window further sets nothing and
    // causes no new layout.
    if (lineWrapColumnOrWidth() != width)
        setLineWrapColumnOrWidth(width);
}
