/*
 * Lays out one dialog with a title, an explanation, two quieter lines and four buttons, and fills
 * it from setupTexts. The widgets are made once in the constructor; each changed() of the state
 * then runs refresh(), which sets texts and visibility and ends in fitHeight(). The width is
 * fixed, so longer texts can only make the window taller. Clicks either close the dialog or go out
 * through the Actions, and hidden() tells the owner when the window goes away.
 */
#include "SetupView.h"

#include "ui/Style.h"
#include "ui/Symbols.h"
#include "paste/GlobalShortcut.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 48;

QFont scaled(qreal scale, int weight = QFont::Normal)
{
    // Starts from the app's font, so the user's size carries through: 10 pt at a scale of 1.35
    // gives 13.5 pt.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QLabel *wrappingLabel()
{
    auto *label = new QLabel;
    label->setWordWrap(true);
    // Plain text, so that angle brackets in a text show as written instead of being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

SetupView::SetupView(SetupState &state, Actions actions, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_actions(std::move(actions))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *icon = new QLabel;
    const QIcon appIcon = QApplication::windowIcon();
    // The app's own icon once the app has set one; until then a symbol of a clipboard.
    const qreal ratio = qApp->devicePixelRatio();
    icon->setPixmap(appIcon.isNull()
                        ? Symbols::pixmap(u"clipboard"_qs, palette().color(QPalette::WindowText), iconSize, ratio)
                        : appIcon.pixmap(QSize(iconSize, iconSize), ratio));
    icon->setFixedSize(iconSize, iconSize);
    header->addWidget(icon);
    m_title = new QLabel;
    m_title->setFont(scaled(1.35, QFont::DemiBold));
    // A large desktop font breaks the title rather than cutting it off.
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    layout->addLayout(header);

    m_explanation = wrappingLabel();
    layout->addWidget(m_explanation);
    m_fallback = wrappingLabel();
    layout->addWidget(m_fallback);
    m_restartNote = wrappingLabel();
    m_restartNote->setFont(scaled(0.92));
    // The callback captures the label pointer by value, since the loop variable is gone after each
    // pass while the callback may run later.
    for (QLabel *quiet : {m_fallback, m_restartNote})
        Style::follow(quiet, [quiet] { quiet->setStyleSheet(u"color: " + Style::secondaryText(Style::inherited(quiet)).name()); });
    layout->addWidget(m_restartNote);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    m_later = new QPushButton(tr("Later"));
    buttons->addWidget(m_later);
    buttons->addStretch(1);
    m_restart = new QPushButton(tr("Restart Snipwell"));
    buttons->addWidget(m_restart);
    m_help = new QPushButton(setupHelpButtonText());
    buttons->addWidget(m_help);
    m_done = new QPushButton(tr("Done"));
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, which lets the focused one take over Return.
    // With that off, the default chosen in refresh() stands.
    for (QPushButton *button : {m_later, m_restart, m_help, m_done})
        button->setAutoDefault(false);

    connect(m_done, &QPushButton::clicked, this, &QDialog::close);
    connect(m_later, &QPushButton::clicked, this, &QDialog::close);
    connect(m_restart, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a missing action makes the click do nothing
        // instead.
        if (m_actions.restart)
            m_actions.restart();
    });
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (m_actions.help)
            m_actions.help();
    });
    connect(&m_state, &SetupState::changed, this, &SetupView::refresh);
    setFixedWidth(preferredSize.width());
    refresh();
    // A new widget's default height can be more than the texts need, and fitHeight() only ever
    // grows the window. This brings it down to the minimum that refresh() has just set.
    resize(preferredSize.width(), minimumHeight());
}

void SetupView::refresh()
{
    const SetupTexts texts = setupTexts(m_state.granted(), m_state.askedOnce(), SessionFacts::current(),
                                        GlobalShortcuts::current(GlobalShortcut::island).plainName());
    m_title->setText(texts.title);
    m_explanation->setText(texts.explanation);
    m_fallback->setText(texts.fallback);
    // A hidden label takes no room in the layout, whereas a visible empty one would still leave a
    // gap.
    m_fallback->setVisible(!texts.fallback.isEmpty());
    m_restartNote->setText(texts.restartNote);
    m_restartNote->setVisible(!texts.restartNote.isEmpty());
    m_done->setVisible(texts.done);
    m_later->setVisible(texts.later);
    m_help->setVisible(texts.later);
    m_restart->setVisible(texts.restart);
    // setupTexts sets later exactly when done is false, so the default always falls on a button
    // that is shown: Done when granted, help otherwise.
    m_done->setDefault(texts.done);
    m_help->setDefault(!texts.done);
    // Last, because the height needed depends on the texts and the visibility set above.
    fitHeight();
}

void SetupView::fitHeight()
{
    // The texts wrap within the fixed width; a long one (a large font, a Wayland session)
    // makes the window taller rather than cutting it off.
    const int needed = qMax(preferredSize.height(), heightForWidth(preferredSize.width()));
    // If the texts need 340, the minimum becomes 340 and a window 300 high grows to it. If the
    // need later falls to 300, the minimum falls too but the window keeps its 340.
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

// Done, Later, Esc and the title bar's close button all end in a hide, so the owner needs to
// listen to this one signal only.
void SetupView::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    emit hidden();
}
