#pragma once

#include <functional>

namespace drawlume {

// The question Drawlume asks itself, once, before it sends reminders: "Drawlume would like to send
// you reminders" with "Don't Allow" and "Allow", over the active window. `answer` gets the reply;
// it is never called when the window closes with the question unanswered.
void askToSendReminders(std::function<void(bool allowed)> answer);

inline constexpr const char* kReminderQuestionTitle = "Drawlume would like to send you reminders";

}  // namespace drawlume
