#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QStringList>

namespace platform {

// What one image holds in readable form.
struct Recognition {
    QStringList lines;      // text lines in reading order
    QStringList qrPayloads; // QR code contents, in the order found

    bool operator==(const Recognition &) const = default;
};

// On-device text and QR code reading. Not thread-safe: one caller (the text reader's queue).
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // Reads an encoded image (PNG, JPEG, ...). An error when it cannot be decoded.
    virtual Result<Recognition> recognize(const QByteArray &encodedImage) = 0;
};

} // namespace platform
