#include "SettingsForm.h"

#include "ui/Style.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace SettingsForm {

namespace {

QLabel *caption(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    return label;
}

constexpr const char *warningProperty = "warning";

// A note in the secondary colour, or a refusal in the warning colour, for the palette it has.
void paint(QLabel *label)
{
    const QPalette inherited = Style::inherited(label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, label->property(warningProperty).toBool() ? Style::warning(inherited)
                                                                                      : Style::secondaryText(inherited));
    label->setPalette(palette);
}

} // namespace

QVBoxLayout *section(QVBoxLayout &tab, const QString &title)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->setSpacing(4);
    tab.addWidget(box);
    return layout;
}

QLabel *note(const QString &text, QWidget *parent)
{
    QLabel *label = caption(parent);
    label->setText(text);
    Style::follow(label, [label] { paint(label); });
    return label;
}

QLabel *errorNote(QWidget *parent)
{
    QLabel *label = caption(parent);
    label->setProperty(warningProperty, true);
    Style::follow(label, [label] { paint(label); });
    return label;
}

void setWarning(QLabel *note, bool warning)
{
    note->setProperty(warningProperty, warning);
    paint(note);
}

Sections::Sections(QWidget &tab, QVBoxLayout *built, int inFirst)
    : m_tab(tab), m_row(new QHBoxLayout(&tab)), m_first(new QVBoxLayout), m_second(new QVBoxLayout), m_inFirst(inFirst)
{
    m_row->setContentsMargins(built->contentsMargins());
    for (QVBoxLayout *column : {m_first, m_second}) {
        column->setSpacing(built->spacing());
        m_row->addLayout(column, 1);
    }
    // The sections become the tab's children in their order, which is the order Tab follows.
    for (int i = 0; i < built->count(); ++i) {
        if (QWidget *section = built->itemAt(i)->widget())
            m_sections.append(section);
    }
    delete built;
    setColumns(1);
}

void Sections::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QVBoxLayout *column : {m_first, m_second}) {
        while (QLayoutItem *item = column->takeAt(0))
            delete item; // the sections stay, children of the tab
    }
    const qsizetype inFirst = columns == 2 ? m_inFirst : m_sections.size();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        (i < inFirst ? m_first : m_second)->addWidget(m_sections[i]);
    m_first->addStretch(1);
    m_second->addStretch(1);
    // In one column the empty second one takes neither room nor spacing.
    m_row->setStretch(1, columns == 2 ? 1 : 0);
    m_row->setSpacing(columns == 2 ? 12 : 0);
    // The sizes the tab asks for change now, not at the next layout pass.
    m_row->invalidate();
}

} // namespace SettingsForm
