#pragma once
// What the screen of a real display shows, for the desk's tests on Xvfb:
// a screenshot saved beside the test program, and how much of a widget's own
// drawing the screen shows where the widget is.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

namespace lingchuan::testing {

// The whole screen, saved beside the test program as `file` (x11-*.png, wm-*.png).
// What the desk still has to paint is painted first; the grab then asks the
// server on the desk's own connection, after everything drawn before.
inline QImage Screenshot(const QString& file) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    image.save(file);
    return image;
}

// The share of the widget's own drawing (every `step`th pixel) that the
// screen shows at the widget's place: near 1 when nothing covers it.
inline double ShownShare(const QImage& screen, QWidget& widget, int step = 2) {
    const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    int same = 0;
    int all = 0;
    for (int y = 0; y < drawn.height(); y += step) {
        for (int x = 0; x < drawn.width(); x += step) {
            const QPoint at = origin + QPoint(x, y);
            if (!screen.rect().contains(at)) continue;
            ++all;
            if ((screen.pixel(at) & 0xFFFFFF) == (drawn.pixel(x, y) & 0xFFFFFF)) ++same;
        }
    }
    return all == 0 ? 0 : static_cast<double>(same) / all;
}

}  // namespace lingchuan::testing
