#include "SettingsForm.h"

#include "SettingsStyle.h"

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
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SettingsStyle::secondaryText(palette));
    label->setPalette(palette);
    return label;
}

QLabel *errorNote(QWidget *parent)
{
    QLabel *label = caption(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, errorColor);
    label->setPalette(palette);
    return label;
}

} // namespace SettingsForm
