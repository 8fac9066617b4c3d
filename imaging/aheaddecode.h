// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/picturedecoder.h"
#include "imaging/pictureloader.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace bb {

// The start file's decode, begun on a thread of its own while the toolkit starts and the window
// is made, so that start-up and the decode of a 24-megapixel photo run side by side. There is one
// at a time. A window's decoder takes it for its first request when that asks for the very same
// decode (the file unchanged since the decode began, the same options and size); any other first
// request drops it, and the decoder reads the file itself.
struct AheadDecode;

// Begins decoding `path`. `plan` runs on the thread once the file's identity is taken: it probes
// the header as the window will and gives the size to decode at (invalid: the picture's own
// size), or nothing when the window will not decode it. A decode begun before is stopped.
void startDecodeAhead(const QString& path, const PictureOptions& options,
                      std::function<std::optional<QSize>()> plan);

// The decode ahead for a request of `key` with `options`, or null: none was begun, or it does
// not match (then it is stopped and dropped). Taken once; waits for the plan (a header read) when
// the thread has not made it yet.
std::shared_ptr<AheadDecode> takeDecodeAhead(const DecodeKey& key, const PictureOptions& options);
// Calls `done` with the picture (null when it could not be decoded, or was stopped) on the
// decode's thread when it ends; at once on this thread when it has ended.
void whenDecodedAhead(const std::shared_ptr<AheadDecode>& ahead,
                      std::function<void(const QImage&)> done);
// Nobody wants the picture any more: the decode gives up within one read; `done` still comes.
void stopDecodeAhead(const std::shared_ptr<AheadDecode>& ahead);
// As stop, and `done` is not called any more once this returns.
void dropDecodeAhead(const std::shared_ptr<AheadDecode>& ahead);

// Stops a decode ahead that was not taken and waits for its thread: the window that would have
// taken it is going.
void forgetDecodeAhead();
// How many decodes ahead were taken in this process (for tests).
int decodesAheadTaken();
// Tests: runs on the thread after the decode, before its picture is given, so a test can change
// the file that was read. Set before startDecodeAhead.
void setDecodeAheadHold(std::function<void()> hold);

} // namespace bb
