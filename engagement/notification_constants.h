#pragma once

#include <array>
#include <string_view>

#include <QtGlobal>

namespace drawlume {

// One reminder of a scheduled set: how many calendar days ahead and whether it repeats.
struct ReminderSlot {
  int days;
  bool repeats;
};

struct NotificationConstants {
  // The bodies of the eight reminders, UTF-8, in English; translated when scheduled.
  static constexpr std::array<std::string_view, 8> reminderTexts{
      QT_TRANSLATE_NOOP("Reminders",
                        "🖌️ Ready to Sketch? Your artistic inspiration awaits! Open "
                        "Drawlume and turn your moments into masterpieces today!"),
      QT_TRANSLATE_NOOP("Reminders",
                        "🌟 Discover the magic of sketching with Drawlume! Don't miss out on "
                        "creating beautiful artwork. Open the app now."),
      QT_TRANSLATE_NOOP("Reminders",
                        "📷 Time to transform photos into art! Drawlume is your canvas. Tap "
                        "to unleash your creativity."),
      QT_TRANSLATE_NOOP("Reminders",
                        "🎨 Your daily dose of creativity is here! Dive into Drawlume for "
                        "stunning sketches and colorful cartoons. Open the app and start "
                        "creating!"),
      QT_TRANSLATE_NOOP("Reminders",
                        "🖼️ Did you know your memories can become art? Open Drawlume and "
                        "turn your photos into sketches and cartoons. Get started now!"),
      QT_TRANSLATE_NOOP("Reminders",
                        "🎨 Get ready for a burst of creativity! Drawlume has new features "
                        "waiting for you. Open the app and explore now."),
      QT_TRANSLATE_NOOP("Reminders",
                        "🤳 Snap a selfie and transform it into a unique sketch in seconds! "
                        "Drawlume is just a tap away. Open the app and give it a try."),
      QT_TRANSLATE_NOOP("Reminders",
                        "🌈 Your photos, your art! Open Drawlume to apply colorful effects "
                        "and bring your images to life. Start now!"),
  };

  // The set in scheduling order; the eighth comes after the seventh although it is due earlier.
  static constexpr std::array<ReminderSlot, 8> reminderDayOffsets{{
      {1, false},
      {2, false},
      {3, false},
      {5, false},
      {8, false},
      {12, false},
      {15, true},
      {13, false},
  }};
};

}  // namespace drawlume
