#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <optional>

// The image as PNG bytes.
QByteArray png(const QImage &image);

// Dark text lines on white (900 pixels wide), then a QR code below them when asked.
QByteArray drawnImage(const QStringList &lines, const std::optional<QString> &qrPayload = std::nullopt);
