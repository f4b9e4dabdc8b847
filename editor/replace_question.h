#pragma once

#include <functional>

#include <QString>

#include "platform/imaging/image.h"

class QWidget;

namespace drawlume {

// True when replacing the photo would lose a picture: one is shown that is neither the photo
// itself nor the picture last saved.
bool resultWouldBeLost(const ImagePtr& shown, const ImagePtr& photo, const ImagePtr& saved);

// Asks over `presenter` whether to open another photo in place of an unsaved result; `open` runs
// only when the user chooses Open. Cancel, Esc and closing the dialog keep the result.
void askBeforeReplacing(QWidget* presenter, std::function<void()> open);

// The question's texts in English; translated where shown (context "ReplaceQuestion").
inline constexpr const char* kReplaceTitle =
    QT_TRANSLATE_NOOP("ReplaceQuestion", "Open Another Photo?");
inline constexpr const char* kReplaceMessage = QT_TRANSLATE_NOOP(
    "ReplaceQuestion", "The picture you made is not saved. Opening another photo discards it.");
inline constexpr const char* kReplaceOpenButton = QT_TRANSLATE_NOOP("ReplaceQuestion", "Open");
inline constexpr const char* kReplaceCancelButton =
    QT_TRANSLATE_NOOP("ReplaceQuestion", "Cancel");

}  // namespace drawlume
