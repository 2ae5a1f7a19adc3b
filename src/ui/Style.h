#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

// The windows' look: the system font at the sizes of the body, captions and small captions,
// the fixed-width system font for the row numbers. The windows take their colours from the
// desktop's palette, light or dark (background(), foreground(), faded(), secondary()), and
// the warning, accent and secondary text colours from it made readable on it.
namespace Style {

inline QColor background() { return QApplication::palette().color(QPalette::Window); }
inline QColor foreground() { return QApplication::palette().color(QPalette::WindowText); }
// The foreground at the opacity: hover and selection fills, buttons' symbols.
inline QColor faded(qreal opacity)
{
    QColor color = foreground();
    color.setAlphaF(float(opacity));
    return color;
}

// How far apart two opaque colours are for the eye, as the web's accessibility guidelines
// measure it: from 1 (the same) to 21 (black on white). Text wants 4.5 at least.
inline double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}
inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The colour as it shows when drawn over the background, its transparency resolved.
inline QColor over(const QColor &color, const QColor &background)
{
    const float alpha = color.alphaF();
    const auto mix = [alpha](float c, float b) { return c * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(mix(color.redF(), background.redF()), mix(color.greenF(), background.greenF()),
                            mix(color.blueF(), background.blueF()));
}

inline constexpr double textContrast = 4.5;
// The colour's hue made lighter (on a dark background) or darker (on a light one) until
// text in it reads on the background.
inline QColor readableOn(QColor color, const QColor &background)
{
    const bool darkBackground = luminance(background) < 0.18;
    float hue = 0, saturation = 0, lightness = 0;
    color.getHslF(&hue, &saturation, &lightness);
    // A little past the minimum, so that rounding to 8-bit channels cannot fall below it.
    while (contrast(color, background) < textContrast + 0.1) {
        lightness = std::clamp(lightness + (darkBackground ? 0.02f : -0.02f), 0.f, 1.f);
        color = QColor::fromHslF(hue, saturation, lightness);
        if (lightness <= 0.f || lightness >= 1.f)
            break;
    }
    return color;
}

// Hints, numbers, captions and the search field's placeholder: the foreground faded towards
// the background, no further than text stays readable.
inline QColor secondary() { return readableOn(over(faded(0.6), background()), background()); }

inline bool isDark(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }
// Refusals, failures and destructive buttons' text: red, readable on the background role.
inline QColor warning(const QPalette &palette = QApplication::palette(), QPalette::ColorRole background = QPalette::Window)
{
    return readableOn(QColor(0xc0, 0x1c, 0x28), palette.color(background));
}
// Text marking what stands out, such as a search's matches in a row: the palette's
// highlight colour, made readable on the background role.
inline QColor accent(const QPalette &palette = QApplication::palette(), QPalette::ColorRole background = QPalette::Window)
{
    return readableOn(palette.color(QPalette::Highlight), palette.color(background));
}
// Sentences quieter than the text, yet readable on light and dark palettes alike (the
// palette's disabled colour is too faint for them). On the window's background, or on the
// base colour of lists and text views.
inline QColor secondaryText(const QPalette &palette, QPalette::ColorRole background = QPalette::Window)
{
    const QColor text = palette.color(background == QPalette::Base ? QPalette::Text : QPalette::WindowText);
    QColor quiet = text;
    quiet.setAlphaF(0.62f);
    return readableOn(over(quiet, palette.color(background)), palette.color(background));
}

// The palette the widget takes from its parent (or the application): the colours to work
// out its own from, untouched by those it was given.
inline QPalette inherited(const QWidget *widget)
{
    return widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette();
}

// Runs apply now and again whenever the widget's palette changes, as it does when the
// desktop switches between light and dark: for colours a widget cannot take from its
// palette's roles (style sheets, pixmaps, mixed or warning colours).
inline void follow(QWidget *widget, std::function<void()> apply)
{
    class Follower : public QObject {
    public:
        Follower(QWidget *widget, std::function<void()> apply)
            : QObject(widget), m_widget(widget), m_apply(std::move(apply))
        {
            run();
            widget->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The widget's palette is resolved anew by the time it hears PaletteChange; a
            // window told of the application's new palette takes it after this filter.
            if (event->type() == QEvent::PaletteChange && !m_applying && colours() != m_applied)
                run();
            if (event->type() == QEvent::ApplicationPaletteChange)
                QMetaObject::invokeMethod(this, [this] {
                    if (colours() != m_applied)
                        run();
                }, Qt::QueuedConnection);
            return false;
        }

    private:
        // What apply may depend on: the widget's and the application's colours.
        QString colours() const
        {
            QString key;
            for (const QPalette &palette : {m_widget->palette(), QApplication::palette()}) {
                for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                                       QPalette::Text, QPalette::Button, QPalette::ButtonText,
                                                       QPalette::Highlight})
                    key += palette.color(role).name(QColor::HexArgb);
            }
            return key;
        }
        void run()
        {
            // Applying may change the widget's palette, which comes back here.
            m_applying = true;
            m_apply();
            m_applying = false;
            m_applied = colours();
        }

        QWidget *m_widget;
        std::function<void()> m_apply;
        QString m_applied;
        bool m_applying = false;
    };
    new Follower(widget, std::move(apply));
}

inline QFont sized(QFont font, qreal scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

inline QFont body() { return QApplication::font(); }
inline QFont caption() { return sized(QApplication::font(), 0.85); }
inline QFont smallCaption() { return sized(QApplication::font(), 0.77); }
inline QFont monospacedCaption()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(caption().pointSizeF());
    return font;
}

} // namespace Style
