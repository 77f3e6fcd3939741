#include "shell/save_dialog.h"

#include "core/paths.h"
#include "core/text_codes.h"
#include "shell/image_preview.h"

TFilterExt MakeFilterExt(const std::wstring& description, const std::wstring& extension) {
    TFilterExt result;
    result.Desc.append(description).append(L" (.").append(extension).append(L")");
    result.Mask.append(L"*.").append(extension);
    result.Ext = extension;
    return result;
}

std::wstring FilterDefaultExt(const TFilterStruct& filter, int index) {
    if (index < 1 || static_cast<std::size_t>(index) > filter.Exts.size()) {
        return {};
    }
    std::wstring ext(1, L'.');
    return ext.append(filter.Exts[static_cast<std::size_t>(index - 1)].Ext);
}

std::wstring FilterExtOf(const TFilterStruct& filter) {
    const std::wstring withDot = FilterDefaultExt(filter, filter.FilterIndex);
    return withDot.empty() ? withDot : withDot.substr(1);
}

std::wstring BuildFilterString(const TFilterStruct& filter) {
    std::wstring text;
    for (const TFilterExt& ext : filter.Exts) {
        if (!text.empty()) {
            text.append(1, L'|');
        }
        text.append(ext.Desc).append(1, L'|').append(ext.Mask);
    }
    return text;
}

TDefaultDialogExts DefaultExtsOf(const TarrFilterExt& exts) {
    TDefaultDialogExts result;
    for (const TFilterExt& ext : exts) {
        result.push_back(WideToAnsi(ext.Ext));
    }
    return result;
}

TbsArray MakeBackgroundArray(std::initializer_list<std::uint32_t> values) {
    return TbsArray(values);
}

TDialogUserPref& RenderDialogPref() {
    static TDialogUserPref pref;
    return pref;
}

TDialogUserPref& PictureDialogPref() {
    static TDialogUserPref pref;
    return pref;
}

int RunOpenSaveDialog(std::wstring& fileName, TOpenDialogParams& request, bool open) {
    TCustomDialogData data;
    tagUserDialogParams& params = request.UserParams;
    if (request.Preview) {
        data.Params = &params;
        data.DefaultExts = DefaultExtsOf(request.Filter.Exts);
        if ((params.Flags & DialogFlags::KeepPreviewWidth) == 0) {
            params.PreviewWidth = DefaultPreviewWidth;
        }
        SetPreviewCallbacks(data);
        SetDialogColors(data);
    }
    fileName = ChangeFileExtW(fileName, std::wstring());
    return RunFileDialog(fileName, request.Owner, request.Title, (params.Flags & DialogFlags::NoPlacesBar) != 0,
                         request.Preview ? &data : nullptr, request.OverwritePrompt, open, request.Filter.FilterIndex,
                         BuildFilterString(request.Filter), FilterExtOf(request.Filter), request.InitialDir);
}

int ExecuteSaveDialog(std::wstring& fileName, TOpenDialogParams* request) {
    return request != nullptr ? RunOpenSaveDialog(fileName, *request, false) : -1;
}
