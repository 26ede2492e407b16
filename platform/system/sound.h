#pragma once
// Sound: a short sound of the desktop's sound theme, played by the desktop's sound player
// (paplay, pw-play, or aplay for WAV files), started without a shell and not waited for. Where
// the theme or a player is missing the sound is silent.

#include <memory>
#include <string>

namespace brivane {

class Sound {
 public:
  // The sound for a name of the platform's system sounds ("Pop", "Glass", ...), or the theme's
  // own event names ("message-new-instant"); nullptr when the theme has none.
  static std::shared_ptr<Sound> named(const std::string& name);
  // Looks in data_dirs (":"-separated, each holding sounds/<theme>/) and plays with the players
  // found in search_path.
  static std::shared_ptr<Sound> named(const std::string& name, const std::string& data_dirs,
                                      const std::string& search_path);

  explicit Sound(std::string file, std::string search_path);

  const std::string& file() const { return file_; }
  // Starts the player; answers whether one started.
  bool play() const;

 private:
  std::string file_;
  std::string search_path_;
};

}  // namespace brivane
