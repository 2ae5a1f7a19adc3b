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
    // The error code of bytes that are not a decodable image (as opposed to a reading that
    // failed).
    static constexpr int notAnImage = 1;

    virtual ~TextRecognizer() = default;

    // Reads an encoded image (PNG, JPEG, ...): text lines first, then QR payloads, in one
    // pass over the decoded image.
    virtual Result<Recognition> recognize(const QByteArray &encodedImage) = 0;
};

} // namespace platform
