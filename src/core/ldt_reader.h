#pragma once

#include "core/parsed_file.h"

#include <string_view>

// Reads a EULUMDAT file, one value per line. The record keeps only the planes that the file stores.
class Tldtfile : public Tvovuradfile {
public:
    explicit Tldtfile(std::string_view text);

    std::int32_t Isym = 0;

protected:
    void Parse(Tparser& parser) override;
};

// Reads a EULUMDAT file's text into a record whose information list holds line 0 only.
void LoadLdtFile(TiesData& target, std::string_view path, std::string_view text);
