#pragma once

#include <array>
#include <string_view>

namespace drawlume {

// One reminder of a scheduled set: how many calendar days ahead and whether it repeats.
struct ReminderSlot {
  int days;
  bool repeats;
};

struct NotificationConstants {
  // The bodies of the eight reminders, UTF-8.
  static constexpr std::array<std::string_view, 8> reminderTexts{
      "🖌️ Ready to Sketch? Your artistic inspiration awaits! Open Drawlume and turn your "
      "moments "
      "into masterpieces today!",
      "🌟 Discover the magic of sketching with Drawlume! Don't miss out on creating beautiful "
      "artwork. Open the app now.",
      "📷 Time to transform photos into art! Drawlume is your canvas. Tap to unleash your "
      "creativity.",
      "🎨 Your daily dose of creativity is here! Dive into Drawlume for stunning sketches and "
      "colorful cartoons. Open the app and start creating!",
      "🖼️ Did you know your memories can become art? Open Drawlume and turn your photos into "
      "sketches and cartoons. Get started now!",
      "🎨 Get ready for a burst of creativity! Drawlume has new features waiting for you. Open the "
      "app and explore now.",
      "🤳 Snap a selfie and transform it into a unique sketch in seconds! Drawlume is just a tap "
      "away. Open the app and give it a try.",
      "🌈 Your photos, your art! Open Drawlume to apply colorful effects and bring your images to "
      "life. Start now!",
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
