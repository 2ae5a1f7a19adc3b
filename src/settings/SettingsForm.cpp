#include "SettingsForm.h"

#include "ui/Style.h"

#include <QGroupBox>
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

} // namespace SettingsForm
