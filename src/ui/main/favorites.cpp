#include "ui/main/favorites.h"

#include "ui/main/main_state.h"

TFavorites::TFavorites(TMainParts& parts) : parts_(parts) {}

void TFavorites::AddToFavoritesClick() {}

void TFavorites::OpenFavorite(int /*index*/) {}

bool TFavorites::IsFavorite(const ITEMIDLIST* /*folder*/) const {
    return false;
}

void TFavorites::StoreFavoriteState(const ITEMIDLIST* /*folder*/) {}

void TFavorites::ApplyFavoriteState(const ITEMIDLIST* /*folder*/) {}
