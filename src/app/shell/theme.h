// The theme: palette, fonts, text scale and the shared component styles, read by every QML view.
#pragma once

#include "shell/tirvex_colors.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tirvex {

// What buildTheme produces for one brightness.
struct ThemeData {
    Brightness brightness = Brightness::Dark;
    TirvexColors colors;
    QString fontFamily;
    // Styles of the shared pieces.
    int buttonHeight = 50;
    int buttonRadius = 14;
    int buttonFontSize = 15;
    int buttonFontWeight = 700;
    int fieldRadius = 14;
    int fieldPadding = 16;
    qreal fieldFocusWidth = 1.4;
    int snackRadius = 12;
    int changeAnimationMs = 200;

    // A palette for the stock controls, derived from the colours.
    QPalette palette() const;
};

ThemeData buildTheme(Brightness brightness);

// The text scale factor: the system text scale times 0.81, kept between 0.75 and 0.97.
double textScaleFor(double systemScale);

inline constexpr const char* kFontFamily = "Vazirmatn";
inline constexpr const char* kIconFamily = "Material Symbols Rounded";

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tirvex::TirvexColors nc READ nc CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(double textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(int buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int buttonFontSize READ buttonFontSize CONSTANT)
    Q_PROPERTY(int buttonFontWeight READ buttonFontWeight CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int fieldPadding READ fieldPadding CONSTANT)
    Q_PROPERTY(qreal fieldFocusWidth READ fieldFocusWidth CONSTANT)
    Q_PROPERTY(int snackRadius READ snackRadius CONSTANT)
    Q_PROPERTY(int changeAnimationMs READ changeAnimationMs CONSTANT)

public:
    static Theme& instance();
    static Theme* create(QQmlEngine*, QJSEngine*);

    // The theme accessor: the palette in force (always the dark one).
    const TirvexColors& nc() const { return _data.colors; }
    const ThemeData& data() const { return _data; }
    QString fontFamily() const { return _data.fontFamily; }
    QString iconFamily() const { return QString::fromLatin1(kIconFamily); }
    double textScale() const { return _textScale; }
    bool dark() const { return _data.brightness == Brightness::Dark; }
    int buttonHeight() const { return _data.buttonHeight; }
    int buttonRadius() const { return _data.buttonRadius; }
    int buttonFontSize() const { return _data.buttonFontSize; }
    int buttonFontWeight() const { return _data.buttonFontWeight; }
    int fieldRadius() const { return _data.fieldRadius; }
    int fieldPadding() const { return _data.fieldPadding; }
    qreal fieldFocusWidth() const { return _data.fieldFocusWidth; }
    int snackRadius() const { return _data.snackRadius; }
    int changeAnimationMs() const { return _data.changeAnimationMs; }

    // Reads the system text scale again (applied to every page through the root wrapper).
    void setSystemTextScale(double systemScale);

signals:
    void textScaleChanged();

private:
    Theme();
    ThemeData _data;
    double _textScale = 0.81;
};

// The accessor used by C++ code: the palette in force.
inline const TirvexColors& nc() { return Theme::instance().nc(); }

} // namespace tirvex
