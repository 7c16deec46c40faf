#pragma once
// A static picture drawn at its top-left corner, tinted with the fade's channel 3.
// The edit box, the chat window and the server list build on it.

#include <string>

#include "platform/engine/HGE.h"
#include "presentation/gui/hgeGUIBaseCtrl.h"

class hgeSprite;

class hgeGUIStaticBitmap : public hgeGUIBaseCtrl {
 public:
  // The picture at its own size (null path: no picture).
  hgeGUIStaticBitmap(int id, const char* picture, float delay, float x, float y);
  // The picture's region (0, 0, width, height).
  hgeGUIStaticBitmap(int id, const char* picture, float width, float height, float delay, float x, float y);
  ~hgeGUIStaticBitmap() override;

  void Render() override;

  // Replaces the picture by one at its own size (null: none); the rectangle stays.
  void setBitmap(const char* picture);

  HTEXTURE texture = 0;
  hgeSprite* sprite = nullptr;  // owned; null when there is no picture
  float width = 0;
  float height = 0;
  // The picture's file as given (empty for none), and whether it is drawn as the fixed
  // rectangle width x height rather than at its own size (the data checks compare the two).
  std::string file;
  bool fixedSize = false;

 private:
  void load(const char* picture, bool ownSize);
  void freePicture();
};
