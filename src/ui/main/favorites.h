#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

struct TMainParts;

// The favourite folders: the list box, the look each keeps, and opening them.
class TFavorites {
public:
    explicit TFavorites(TMainParts& parts);
    void AddToFavoritesClick();
    void OpenFavorite(int index);
    bool IsFavorite(const ITEMIDLIST* folder) const;
    void StoreFavoriteState(const ITEMIDLIST* folder);
    void ApplyFavoriteState(const ITEMIDLIST* folder);

private:
    TMainParts& parts_;
};
