#pragma once
// The base of every screen: a full-screen background picture loaded while the screen
// is shown, and the operations the stage manager calls.

#include "platform/engine/HGE.h"

class hgeSprite;

class GameStage {
 public:
  GameStage() = default;
  virtual ~GameStage();
  GameStage(const GameStage&) = delete;
  GameStage& operator=(const GameStage&) = delete;

  // Marks the screen active and loads its background.
  virtual void enter();
  // Frees the background picture and marks the screen inactive.
  virtual void leave();
  // One frame of seconds; true ends the program.
  virtual bool update(float seconds);
  // Draws the background, if any, at the screen origin.
  virtual void render();
  // A message box's result (tag, button id, entered text); the base ignores it.
  virtual void notify(int tag, int button, const char* text);

  // Remembers a copy of the picture path (null for none) and loads it at once while active.
  void setBackground(const char* path);
  // Frees the loaded background and loads backgroundFile, reporting a failure in the
  // load-error box.
  void loadBackground();

  bool active = false;
  char* backgroundFile = nullptr;  // owned copy; null for none
  HTEXTURE backgroundTexture = 0;
  hgeSprite* backgroundSprite = nullptr;  // owned; null when not loaded

 private:
  void freeBackground();
};

// Deletes the sprite and returns null, so that `sprite = destroySprite(sprite);`
// leaves no dangling pointer behind.
hgeSprite* destroySprite(hgeSprite* sprite);
