#pragma once
// The painters of every generated picture, chosen by the picture's file name.

#include "tools/assetgen/AssetList.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Text.h"

// Paints the picture into out (already of the asset's size); false when no painter knows the name.
bool paintPicture(const PictureAsset& asset, TextPainter& text, Canvas& out);

// The full-screen pictures with boards, maps, menus and rules (Boards.cpp).
bool paintScreenPicture(const std::string& name, TextPainter& text, Canvas& out);
