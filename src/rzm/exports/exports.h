// The plain functions of the layered document library, bound by name. Its classes (`CRZM`,
// `CThumbnail`, `CRZMPlotPrefs`) are exported with their own headers. Results are 1 for success
// and 0 for failure unless said otherwise; `GetRZMDLLError` tells why the last call failed.
#pragma once

#include "platform/export.h"
#include "records/image.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/page_pictures.h"
#include "rzm/pictures/module_defaults.h"
#include "rzm/pictures/thumbnail.h"

#include <cstdint>

using RZMImage = records::Image;
using rzm::CThumbnail;

// The picture settings, as variables that callers may also read and write directly; each
// function of the library takes them as they stand when it is called.
SHOPFLOOR_EXPORT std::int32_t gnThumbnailHeight;
SHOPFLOOR_EXPORT std::int32_t gnThumbnailMaxWidth;
SHOPFLOOR_EXPORT std::int32_t gnPreviewHeight;
SHOPFLOOR_EXPORT std::int32_t gnTitleBlockMaxWidth;
SHOPFLOOR_EXPORT std::int32_t gnTitleBlockHeight;
SHOPFLOOR_EXPORT std::int32_t gnTitleBlockSourceWidth;
SHOPFLOOR_EXPORT std::int32_t gnTitleBlockSourceHeight;
SHOPFLOOR_EXPORT rzm::TitleBlockArea grTitleBlockArea;
SHOPFLOOR_EXPORT char gszThumbnailOutputName[260];

// Drawings.
SHOPFLOOR_EXPORT RZMImage* AllocImage();
SHOPFLOOR_EXPORT void FreePImage(RZMImage* image);
SHOPFLOOR_EXPORT std::uint32_t OCXUtilMappedViewReadBegin(RZMImage* image);
SHOPFLOOR_EXPORT std::uint32_t OCXUtilMappedViewReadEnd(RZMImage* image);

// The library.
SHOPFLOOR_EXPORT double GetVersionNumber();
SHOPFLOOR_EXPORT void RZMDLLFree(void* buffer);
SHOPFLOOR_EXPORT int GetRZMDLLError();
SHOPFLOOR_EXPORT const char* GetRZMTempDir();
SHOPFLOOR_EXPORT void AddExtension(char* path);
SHOPFLOOR_EXPORT int OCXDetectFileFormat(const std::uint8_t* data, std::size_t size,
                                         records::FileFormat* format);

// Pages as drawings.
SHOPFLOOR_API int RZMToPImage(const char* file, const char* password, int page, RZMImage*& image,
                              const char* tempFile, int memory);
SHOPFLOOR_API int RZMToPImage(CRZM& document, int page, RZMImage*& image, const char* tempFile,
                              int memory);
SHOPFLOOR_EXPORT void DeleteRZMTempFiles(RZMImage* image);
SHOPFLOOR_EXPORT void PImageToRZMDrawing(RZMImage* image, tagRZMDrawing* record);
SHOPFLOOR_EXPORT void RZMDrawingToPImage(tagRZMDrawing* record, RZMImage* image);

// Making and changing containers.
SHOPFLOOR_EXPORT int SaveRZM(const char* file, const char* drawingFile, CThumbnail* preview,
                             CThumbnail* titleBlock, int thumbnailHeight, const char* password,
                             const char* securityGuid, RZMImage* image,
                             rzm::tagRZMDefaults* defaults);
SHOPFLOOR_EXPORT int MakeRZM(const char* target, const char* drawingFile, const char* password,
                             const char* securityGuid, int degrees, int titleBlock);
SHOPFLOOR_EXPORT int AddNewDrawingToRZM(CRZM* document, const char* drawingFile, int degrees,
                                        int titleBlock);
SHOPFLOOR_EXPORT int MinimizeRZM(const char* file, const char* password);
SHOPFLOOR_EXPORT int MakeMiniRZM(const char* source, const char* password, const char* target);
SHOPFLOOR_EXPORT int MakeMiniRZMDirect(CRZM* source, const char* password, const char* target);
SHOPFLOOR_EXPORT int RegenerateRZMThumbnails(const char* file, const char* password,
                                             int titleBlock);
SHOPFLOOR_EXPORT int RotateRZM(const char* file, const char* password, int degrees, int titleBlock);
SHOPFLOOR_EXPORT int RotateRZMDirect(CRZM* document, int degrees, int titleBlock);
SHOPFLOOR_EXPORT int RegenerateTitleBlock(const char* file, const char* password);
SHOPFLOOR_EXPORT std::uint8_t* GetZoomPNG(const char* file, const char* password, int page,
                                          rzm::PreviewArea area, int width, int height,
                                          std::uint32_t* size);
SHOPFLOOR_EXPORT std::uint8_t* GetZoomPNGDirect(CRZM* document, int page, rzm::PreviewArea area,
                                                int width, int height, std::uint32_t* size);
SHOPFLOOR_EXPORT int GenerateStampPreview(CRZM* document, RZMImage* stamp, int index);
SHOPFLOOR_EXPORT int AddStampToRZM(const char* file, const char* password, const char* stampFile,
                                   const char* name, const char* description,
                                   const char* stampPassword, int degrees);
SHOPFLOOR_EXPORT int AddOverlayToRZM(const char* file, const char* password,
                                     const char* overlayFile, const char* name,
                                     const char* description, const char* stampPassword,
                                     int degrees, std::uint8_t overlayType);
SHOPFLOOR_EXPORT int AddOverlayToRZMDirect(CRZM* document, const char* overlayFile,
                                           const char* name, const char* description,
                                           const char* stampPassword, int degrees,
                                           std::uint8_t overlayType);
SHOPFLOOR_EXPORT std::int16_t PImageToRZM(const char* folderPrefix, RZMImage* image,
                                          const char* password, const char* securityGuid,
                                          int stampName);

// Names.
SHOPFLOOR_EXPORT int GenerateRZMFileName(const char* text, char* buffer, std::uint32_t size,
                                         const platform::SystemTime* time);
SHOPFLOOR_EXPORT int UpdateRZMName(const char* path, const char* password, char* buffer,
                                   std::uint32_t size);

// Pictures.
SHOPFLOOR_EXPORT CThumbnail* GeneratePreview(const char* file, CThumbnail** titleBlock,
                                             RZMImage* source, RZMImage* copy, int degrees,
                                             int titleBlockOnly, int keepMembers);
/// The card of a container, a bitmap that the caller frees with FreeThumbnailViewBitmap.
SHOPFLOOR_API rzm::Dib* GetThumbnailViewBitmap(const char* file, const char* password);
SHOPFLOOR_API rzm::Dib* GetThumbnailViewBitmap(CRZM& document);
SHOPFLOOR_EXPORT void FreeThumbnailViewBitmap(rzm::Dib* bitmap);
SHOPFLOOR_EXPORT int GetClosestColor(const rzm::PaletteEntry* palette, int entries, int red,
                                     int green, int blue);

// Module defaults.
SHOPFLOOR_EXPORT void SetThumbnailHeight(int pixels);
SHOPFLOOR_EXPORT void SetThumbnailMaxWidth(int pixels);
SHOPFLOOR_EXPORT void SetPreviewHeight(int pixels);
SHOPFLOOR_EXPORT void SetTitleBlockMaxWidth(int pixels);
SHOPFLOOR_EXPORT void SetTitleBlockHeight(int pixels);
SHOPFLOOR_EXPORT void SetTitleBlockSourceWidth(int pixels);
SHOPFLOOR_EXPORT void SetTitleBlockSourceHeight(int pixels);
SHOPFLOOR_EXPORT void SetTitleBlockArea(rzm::TitleBlockArea area);
SHOPFLOOR_EXPORT void SetJobDefaults(const records::DrawingDefaults* defaults);
SHOPFLOOR_EXPORT void SetDefaultDrawingWidth(double inches);
SHOPFLOOR_EXPORT void SetDefaultDrawingHeight(double inches);
SHOPFLOOR_EXPORT void SetDefaultPaperWidth(double inches);
SHOPFLOOR_EXPORT void SetDefaultPaperHeight(double inches);
SHOPFLOOR_EXPORT void SetDefaultXOffset(double offset);
SHOPFLOOR_EXPORT void SetDefaultYOffset(double offset);
SHOPFLOOR_EXPORT void SetDefaultScale(double scale);
SHOPFLOOR_EXPORT void SetDefaultMirror(int mirror);
SHOPFLOOR_EXPORT void SetDefaultAlignment(int alignment);
SHOPFLOOR_EXPORT void SetDefaultRotate180(int turned);
SHOPFLOOR_EXPORT void SetDefaultRotate90(int turned);
SHOPFLOOR_EXPORT void SetDefaultBorderRemoval(int on);
SHOPFLOOR_EXPORT void SetDefaultBorderSize(std::uint32_t size);
SHOPFLOOR_EXPORT void SetDefaultUnits(int units);
SHOPFLOOR_EXPORT void SetDefaultPenSet(const char* path);
SHOPFLOOR_EXPORT void SetDefaultPaperUnits(std::uint8_t units);
SHOPFLOOR_EXPORT void SetDefaultDrawingUnits(std::uint8_t units);
SHOPFLOOR_EXPORT void SetDirRelease(const char* text);
SHOPFLOOR_EXPORT void SetDirVault(const char* text);
SHOPFLOOR_EXPORT void SetDirAccount(const char* text);
SHOPFLOOR_EXPORT void SetDirClient(const char* text);
SHOPFLOOR_EXPORT void SetDirProject(const char* text);
SHOPFLOOR_EXPORT void SetDirIssue(const char* text);
SHOPFLOOR_EXPORT void SetDirDiscipline(const char* text);
SHOPFLOOR_EXPORT void SetDirSheet(const char* text);
SHOPFLOOR_EXPORT void SetDirDescription(const char* text);
SHOPFLOOR_EXPORT void SetDirSeed(const char* text);
SHOPFLOOR_EXPORT void SetDirCDSerialNum(const char* text);
SHOPFLOOR_EXPORT void SetDirPrintSequence(std::int32_t value);
SHOPFLOOR_EXPORT void SetDirCreationApp(std::uint32_t value);
SHOPFLOOR_EXPORT void SetDirCreationAppVerMajor(std::uint16_t value);
SHOPFLOOR_EXPORT void SetDirCreationAppVerMinor(std::uint16_t value);
SHOPFLOOR_EXPORT void SetDirRevisionNumber(const char* text);
SHOPFLOOR_EXPORT void SetInfoAuthor(const char* text);
SHOPFLOOR_EXPORT void SetInfoRedLineFlag(int flag);
SHOPFLOOR_EXPORT void SetInfoDigitallyCreated(int flag);
SHOPFLOOR_EXPORT void SetInfoStampFlag(int flag);
SHOPFLOOR_EXPORT void SetInfoPloviScan(int flag);
SHOPFLOOR_EXPORT void SetInfoParentModifiedDateTime(double date);
// Address texts, kept for callers; no function of the library writes them into a container.
SHOPFLOOR_EXPORT void SetPlovigrapherName(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherAddress(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherCity(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherState(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherZip(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherCountry(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherPhone(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherFax(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherEMail(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherWebSite(const char* text);
SHOPFLOOR_EXPORT void SetPlovigrapherGraphicPath(const char* text);
SHOPFLOOR_EXPORT void SetCustomerName(const char* text);
SHOPFLOOR_EXPORT void SetCustomerAddress(const char* text);
SHOPFLOOR_EXPORT void SetCustomerCity(const char* text);
SHOPFLOOR_EXPORT void SetCustomerState(const char* text);
SHOPFLOOR_EXPORT void SetCustomerZip(const char* text);
SHOPFLOOR_EXPORT void SetCustomerCountry(const char* text);
SHOPFLOOR_EXPORT void SetCustomerPhone(const char* text);
SHOPFLOOR_EXPORT void SetCustomerFax(const char* text);
SHOPFLOOR_EXPORT void SetCustomerEMail(const char* text);
SHOPFLOOR_EXPORT void SetCustomerWebSite(const char* text);
SHOPFLOOR_EXPORT void SetCustomerGraphicPath(const char* text);
SHOPFLOOR_EXPORT void SetContainerGUIDDefault(const char* text);
SHOPFLOOR_EXPORT void SetDisciplineGUIDDefault(const char* text);
SHOPFLOOR_EXPORT void SetRZMDefaults(const rzm::tagRZMDefaults* defaults);
