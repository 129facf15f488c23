// The game's sound service: preloads the interface clicks, the game's effects and the chapter's
// music, plays one-shot effects by their short name (the "audio/" folder is put in front) and
// drives the one background music track.
#pragma once
#include <string>
#include <vector>

class MyAudioManager {
public:
    static MyAudioManager* getInstance();
    static void destroy();

    // The preload lists, in the order they are loaded.
    static const std::vector<std::string>& uiSounds();
    static const std::vector<std::string>& gameSounds();
    // "audio/sence_m_<chapter>.mp3" for chapters 1 to 3, else empty.
    static std::string chapterMusic(int chapter);
    // "audio/" + name, for any length of name.
    static std::string effectPath(const std::string& name);

    void loadUiSounds();
    void loadGameSounds2();
    void loadGameSounds();

    void playEffect(const std::string& name);
    void playMusic(const std::string& file, bool loop);
    // The title and menus' own loop; left running when it already plays, so moving between the
    // menus never restarts it.
    void playMenuMusic();
    static constexpr const char* kMenuMusic = "audio/menu_m.mp3";
    static constexpr float kMusicFadeSeconds = 0.5f;
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    // Lets the music die away (the menus' loop going into a level, whose own loop fades in).
    void fadeOutMusic();
    // The player's volumes, 0 to 100 %: the music's at once, the effects' from the next one played.
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    int effectsVolume() const { return effectsVolume_; }

    static MyAudioManager* audioManager;

private:
    MyAudioManager() = default;
    int effectsVolume_ = 100;
    std::string music_;  // the music last started, while it plays
};
