#include "prefhost/builtin_table.h"

#include "uistrings/media.h"
#include "uistrings/settings_keys.h"

namespace prefhost::builtin {
namespace {

constexpr std::string_view ConvertedFolder = R"(C:\JUV)";

constexpr Caption NoYes[] = {msg::ChoiceNo, msg::ChoiceYes};
constexpr Caption PlotSpaces[] = {msg::ChoiceAsSaved, msg::ChoiceModelSpace, msg::ChoicePaperSpace};
constexpr Caption PlotAreas[] = {msg::ChoiceExtents, msg::ChoiceLimits, msg::ChoiceDisplay,
                                 msg::ChoiceView, msg::ChoiceLayout};
constexpr Caption CadConverters[] = {msg::ChoiceOwnConverter, msg::ChoiceBatchPlot};
constexpr Caption Units[] = {msg::ChoiceMillimetres, msg::ChoiceInches};
constexpr Caption TipChoices[] = {msg::ChoiceTipsShown, msg::ChoiceTipsNotShown};
constexpr Caption SetMedia[] = {
    msg::ChoiceBond,        msg::ChoiceVellum,     msg::ChoiceFilm,
    msg::ChoiceTranslucent, msg::MediaBondHeavy,   msg::MediaTransparentHeavy,
    msg::MediaFilmHeavy,    msg::MediaBondSpecial, msg::MediaBondHeavySpecial};
constexpr Caption Media[] = {msg::ChoiceNone,
                             msg::ChoiceBond,
                             msg::ChoiceVellum,
                             msg::ChoiceFilm,
                             msg::ChoiceTranslucent,
                             msg::MediaBondHeavy,
                             msg::MediaTransparentHeavy,
                             msg::MediaFilmHeavy,
                             msg::MediaBondSpecial,
                             msg::MediaBondHeavySpecial};
constexpr Caption PrinterMedia[] = {msg::ChoiceBond, msg::ChoiceVellum, msg::ChoiceFilm};
constexpr Caption PaperFormats[] = {
    msg::ChoiceFormatAutomatic, msg::ChoiceFormatA0,      msg::ChoiceFormatA1,
    msg::ChoiceFormatA2,        msg::ChoiceFormatA3,      msg::ChoiceFormatA4,
    msg::ChoiceFormatE,         msg::ChoiceFormatD,       msg::ChoiceFormatC,
    msg::ChoiceFormatB,         msg::ChoiceFormatA,       msg::ChoiceFormat36X48In,
    msg::ChoiceFormat24X36In,   msg::ChoiceFormat18X24In, msg::ChoiceFormat12X18In,
    msg::ChoiceFormat9X12In,    msg::ChoiceFormat30X42In};
constexpr Caption RollFittings[] = {msg::ChoiceWaitForTheFormat, msg::ChoiceTakeALargerRoll,
                                    msg::ChoiceReduceToFit};
constexpr Caption BannerSizes[] = {msg::ChoiceBannerDefaultSize,
                                   msg::ChoiceBannerWidthAndHeightBelow};
constexpr Caption BannerModes[] = {msg::ChoiceBannerStandard, msg::ChoiceBannerBeforeTheFirstSet,
                                   msg::ChoiceBannerAfterTheLastSet,
                                   msg::ChoiceBannerBeforeEachSet};
constexpr Caption Bundles[] = {msg::ChoiceDoNotBale, msg::ChoiceBaleEachDrawing,
                               msg::ChoiceBaleEachSet};
constexpr Caption Deposits[] = {msg::ChoiceDepositStacker, msg::ChoiceDepositFirstBelt,
                                msg::ChoiceDepositSecondBelt, msg::ChoiceDepositEitherBelt};
constexpr Caption FoldOptions[] = {msg::ChoiceDoNotFold, msg::ChoiceFold, msg::ChoiceFoldAndPunch,
                                   msg::ChoiceFoldAndReinforce, msg::ChoiceFirstFoldOnly};
constexpr Caption FoldMethods[] = {msg::ChoiceFoldDin, msg::ChoiceFoldKjelmar,
                                   msg::ChoiceFoldAfnor};
constexpr Caption Orientations[] = {msg::ChoiceFormatAutomatic, msg::ChoicePortrait};
constexpr Caption RtlShifts[] = {msg::ChoiceNoShift, msg::ChoiceOneDot};
constexpr Caption RasterFormats[] = {msg::ChoiceCals, msg::ChoiceTiffGroup4, msg::ChoiceTiffHuffman,
                                     msg::ChoiceTiffPackBits, msg::ChoiceTiffPlain};
constexpr Caption Stapling[] = {msg::ChoiceNotStapled, msg::ChoiceStapled};
constexpr Caption Trays[] = {msg::ChoiceAnyTray, msg::ChoiceTray1, msg::ChoiceTray2,
                             msg::ChoiceTray3, msg::ChoiceTray4};
constexpr Caption OutputTargets[] = {msg::ChoiceToPrinter, msg::ChoiceToParallelPort,
                                     msg::ChoiceToFiles};
constexpr Caption Drawers[] = {msg::ChoiceManualFeed, msg::ChoiceBestRoll, msg::ChoiceRoll1,
                               msg::ChoiceRoll2,      msg::ChoiceRoll3,    msg::ChoiceRoll4};
constexpr Caption BinMethods[] = {msg::ChoiceBinAfterBin, msg::ChoiceBySet, msg::ChoiceByJob,
                                  msg::ChoiceFixedBin};
constexpr Caption Bins[] = {msg::ChoiceBin1, msg::ChoiceBin2, msg::ChoiceBin3,
                            msg::ChoiceBin4, msg::ChoiceBin5, msg::ChoiceBin6};
constexpr Caption StampSizes[] = {msg::ChoiceStampLarge, msg::ChoiceStampSmall};
constexpr Caption StampShades[] = {msg::ChoiceStampBlack, msg::ChoiceStampDarkGrey,
                                   msg::ChoiceStampGrey, msg::ChoiceStampLightGrey};
constexpr Caption StampPlaces[] = {msg::ChoiceStampTop, msg::ChoiceStampMiddle,
                                   msg::ChoiceStampBottom};

} // namespace

// clang-format off
std::vector<Section> Sections()
{
    return {
        {"FILE_PROCESSING", Always, IconConvert, msg::KeySectionFileProcessing, {}},
        {"FILE_PROCESSING/ASCII", Always, IconFileText, msg::KeySectionTextFiles, {
            {"FONTNAME", Text("Times New Roman"), msg::KeyTextFont, {"ASCII"}},
            {"FONTSIZE", Int(36), msg::KeyTextFontSize, {"ASCII"}},
            {"CHARACTERSPACING", Int(10), msg::KeyCharacterSpacing, {"ASCII"}},
            {"LINESPACING", Int(10), msg::KeyLineSpacing, {"ASCII"}},
            {"CHARACTERROTATION", Int(0), msg::KeyCharacterRotation, {"ASCII"}},
            {"BASELINEROTATION", Int(0), msg::KeyBaselineRotation, {"ASCII"}},
            {"FILLTEXT", Radio(0, NoYes), msg::KeyFillText, {"ASCII"}},
        }},
        {"FILE_PROCESSING/TARNIX", Always, IconFileCad, msg::KeySectionCadFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirTarnix"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpTarnix"}},
        }},
        {"FILE_PROCESSING/TARNIX/DEFAULTS", Always, IconFileCad, msg::KeySectionCadDefaults, {}},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/ADVANCED", Always, IconFileCad,
         msg::KeySectionCadAdvanced, {
            {"TILEMODE", Combo(0, PlotSpaces), msg::KeyPlotSpace, {"TARNIX"}},
        }},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/DIRECTORIES", Always, IconFolder,
         msg::KeySectionCadFolders, {
            {"SHXPATH", Text(R"(C:\TARNIX)"), msg::KeyShxPath, {"TARNIX"}},
            {"FONTNAME", Text("TXT.SHX"), msg::KeySubstituteFont, {"TARNIX"}},
            {"XREFPATH", Text(R"(C:\TARNIX)"), msg::KeyXrefPath, {"TARNIX"}},
        }},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/GENERAL", Always, IconFileCad,
         msg::KeySectionCadGeneral, {
            {"R14EXECUTE", File(DefaultR14Execute), msg::KeyBatchPlotProgram, {"TARNIX"}},
            {"TRNXOVERSIZED", Int(10), msg::KeyCadOversize, {"TARNIX"}},
            {"TRNXUNDERSIZED", Int(30), msg::KeyCadUndersize, {"TARNIX"}},
        }},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/PLOTBY", Always, IconFileCad,
         msg::KeySectionCadPlotArea, {
            {"USEMETRIC", Check(false), msg::KeyCadMetric, {"TARNIX"}},
            {"PLOTBY", Combo(0, PlotAreas), msg::KeyPlotBy, {"TARNIX"}},
            {"SCALE", Int(1), msg::KeyCadScale, {"TARNIX"}},
            {"SCALENUMERATOR", Int(1), msg::KeyCadScaleNumerator, {"TARNIX"}},
            {"VIEWNAME", Text().Never(), msg::KeyCadViewName, {"TARNIX"}},
        }},
        {"FILE_PROCESSING/TARNIX/SETTINGS", Always, IconFileCad, msg::KeySectionCadSettings, {
            {"LINETYPES", Int(1).Never(), msg::KeyCadLineTypes, {"TARNIX"}},
            {"ACCURACY", Int(300).Never(), msg::KeyCadAccuracy, {"TARNIX"}},
            {"USER14", Radio(0, CadConverters), msg::KeyCadConverter, {"TARNIX"}},
        }},
        {"FILE_PROCESSING/TARNIXR14", Always, IconFileCad, msg::KeySectionCadR14Files, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirTarnixR14"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpTarnixR14"}},
        }},
        {"FILE_PROCESSING/TARNIX_2000", Always, IconFileCad, msg::KeySectionCad2000Files, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor,
             {"JOB", "PreprocessorDirTarnix_2000"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpTarnix_2000"}},
        }},
        {"FILE_PROCESSING/CGM", Always, IconFileVector, msg::KeySectionCgmFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirCGM"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpCGM"}},
        }},
        {"FILE_PROCESSING/DGN", Always, IconFileCad, msg::KeySectionDgnFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirDGN"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpDGN"}},
        }},
        {"FILE_PROCESSING/DWF", Always, IconFileCad, msg::KeySectionDwfFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirDWF"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpDWF"}},
        }},
        {"FILE_PROCESSING/HPGL2", Always, IconFilePlot, msg::KeySectionHpgl2Files, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirHPGL2"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpHPGL2"}},
        }},
        {"FILE_PROCESSING/TIFF", Always, IconFileRaster, msg::KeySectionTiffFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirTIFF"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpTIFF"}},
        }},
        {"FILE_PROCESSING/UNKNOWN", Always, IconFileUnknown, msg::KeySectionUnknownFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirUnknown"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpUnknown"}},
        }},
        {"FILE_PROCESSING/PDF", Always, IconFilePdf, msg::KeySectionPdfFiles, {}},
        {"FILE_PROCESSING/CALCOMP", Always, IconFileCalcomp, msg::KeySectionCalcompFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirCalcomp"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpCalcomp"}},
            {"RESOLUTION", Int(2032).ReadOnly(), msg::KeyPlotSteps, {"CALCOMP"}},
        }},
        {"DEFAULT_DIRECTORIES", Always, IconFolder, msg::KeySectionDefaultFolders, {
            {"JUVPATH", Dir(R"(C:\JUV\)"), msg::KeyConvertedFolder, {"JUV"}},
            {"JOBPATH", Dir(), msg::KeyJobFolder, {"JUV"}},
            {"PENPATH", Dir(), msg::KeyPenFolder, {"JUV"}},
            {"LBLPATH", Dir(), msg::KeyLabelFolder, {"JUV"}},
            {"DRAWINGPATH", Dir(), msg::KeyDrawingFolder, {"JUV"}},
            {"SCANPATH", Dir(R"(C:\TEMPSCAN)"), msg::KeyScanFolder, {"JUV"}},
            {"RETAINDRAWINGPATH", Check(true), msg::KeyRetainDrawingFolder, {"JUV"}},
        }},
        {"GENERAL", Always, IconSettings, msg::KeySectionGeneral, {}},
        {"GENERAL/MRU", Never, IconClock, msg::KeySectionRecentFiles, {
            {"FILE1", File().Never(), msg::KeyRecentFile1, {"Recent File List"}},
            {"FILE2", File().Never(), msg::KeyRecentFile2, {"Recent File List"}},
            {"FILE3", File().Never(), msg::KeyRecentFile3, {"Recent File List"}},
            {"FILE4", File().Never(), msg::KeyRecentFile4, {"Recent File List"}},
            {"STAMPFILE1", File().Never(), msg::KeyRecentStamp1, {"Recent Stamp Files", "Stamp1"}},
            {"STAMPFILE2", File().Never(), msg::KeyRecentStamp2, {"Recent Stamp Files", "Stamp2"}},
            {"STAMPFILE3", File().Never(), msg::KeyRecentStamp3, {"Recent Stamp Files", "Stamp3"}},
            {"STAMPFILE4", File().Never(), msg::KeyRecentStamp4, {"Recent Stamp Files", "Stamp4"}},
            {"LOGFILE1", File().Never(), msg::KeyRecentLog1, {"Recent Log Files", "Log1"}},
            {"LOGFILE2", File().Never(), msg::KeyRecentLog2, {"Recent Log Files", "Log2"}},
            {"LOGFILE3", File().Never(), msg::KeyRecentLog3, {"Recent Log Files", "Log3"}},
            {"LOGFILE4", File().Never(), msg::KeyRecentLog4, {"Recent Log Files", "Log4"}},
            {"SENDJOBFILE1", File().Never(), msg::KeyRecentDestination1,
             {"Recent Job Destinations", "SendJob1"}},
            {"SENDJOBFILE2", File().Never(), msg::KeyRecentDestination2,
             {"Recent Job Destinations", "SendJob2"}},
            {"SENDJOBFILE3", File().Never(), msg::KeyRecentDestination3,
             {"Recent Job Destinations", "SendJob3"}},
            {"SENDJOBFILE4", File().Never(), msg::KeyRecentDestination4,
             {"Recent Job Destinations", "SendJob4"}},
        }},
        {"GENERAL/SETTINGS", Always, IconSettings, msg::KeySectionGeneralSettings, {
            {"PLOVIWEB", Check(false).Never(), msg::KeyWebPublishing, {"Info"}},
            {"UNITS", Radio(1, Units), msg::KeyUnits, {"JOB"}},
            {"MAXPAPERWIDTH", Int(0), msg::KeyMaxPaperWidth, {"JOB"}},
            {"UNATTENDEDMODE", Check(false), msg::KeyUnattended, {"JOB"}},
            {"PREPROCESSMODE", Check(false), msg::KeyPreprocess, {"JOB"}},
            {"SYSTEMLOCKED", Check(false).Never(), msg::KeyLocked, {"JOB"}},
            {"BANDSIZE", Int(4194304).ReadOnly(), msg::KeyBandSize, {"JOB"}},
            {"SYSTEMLOCKEDPW", Text().Never(), msg::KeyLockPassword, {"JOB"}},
            {"PLOVIDOCSINSTALLED", Check(false).Never(), msg::KeyDocumentService, {"JOB"}},
            {"TIMESTAMP", Text().Never(), msg::KeyTipsDate, {"Tip"}},
            {"STARTUP", Radio(1, TipChoices), msg::KeyTipsAtStart, {"Tip"}},
            {"FILEPOS", Int(0).Never(), msg::KeyNextTip, {"Tip"}},
            {"WINDOWPOS", Text().Never(), msg::KeyWindowPlace, {"Settings"}},
        }},
        {"FILE_PROCESSING/HPGL", Always, IconFilePlot, msg::KeySectionHpglFiles, {
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirHPGL"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpHPGL"}},
            {"RESOLUTION", Int(1016).ReadOnly(), msg::KeyPlotSteps, {"HPGL"}},
        }},
        {"JOB", Always, IconJob, msg::KeySectionJobs, {}},
        {"JOB/DEFAULTS", Admin, IconWorkOrder, msg::KeySectionWorkOrderDefaults, {}},
        {"JOB/DEFAULTS/CONTACT", Always, IconMail, msg::KeySectionContact, {
            {"COMPANY", Text(), msg::KeyCompany, {"Info"}},
            {"USERNAME", Text(), msg::KeyContactName, {"Info"}},
            {"EMAIL", Text(), msg::KeyEmail, {"Info"}},
            {"PHONE", Text(), msg::KeyPhone, {"Info"}},
            {"PHONE2", Text(), msg::KeySecondPhone, {"Info"}},
            {"FAX", Text(), msg::KeyFax, {"Info"}},
            {"ACCOUNTNUMBER", Text(), msg::KeyAccountNumber, {"Info"}},
            {"DELIVERY1", Text(), msg::KeyDeliveryLine1, {"Info"}},
            {"DELIVERY2", Text(), msg::KeyDeliveryLine2, {"Info"}},
            {"DELIVERY3", Text(), msg::KeyDeliveryLine3, {"Info"}},
            {"DELIVERY4", Text(), msg::KeyDeliveryLine4, {"Info"}},
            {"SPLITDELIVERY1", Text(), msg::KeySplitDeliveryLine1, {"Info"}},
            {"SPLITDELIVERY2", Text(), msg::KeySplitDeliveryLine2, {"Info"}},
            {"SPLITDELIVERY3", Text(), msg::KeySplitDeliveryLine3, {"Info"}},
            {"SPLITDELIVERY4", Text(), msg::KeySplitDeliveryLine4, {"Info"}},
            {"BILLING1", Text(), msg::KeyBillingLine1, {"Info"}},
            {"BILLING2", Text(), msg::KeyBillingLine2, {"Info"}},
            {"BILLING3", Text(), msg::KeyBillingLine3, {"Info"}},
            {"BILLING4", Text(), msg::KeyBillingLine4, {"Info"}},
            {"CONTACTINSTRUCTIONS1", Text(), msg::KeyContactNote1, {"Info"}},
            {"CONTACTINSTRUCTIONS2", Text(), msg::KeyContactNote2, {"Info"}},
            {"CONTACTINSTRUCTIONS3", Text(), msg::KeyContactNote3, {"Info"}},
            {"CONTACTINSTRUCTIONS4", Text(), msg::KeyContactNote4, {"Info"}},
        }},
        {"JOB/DEFAULTS/FINISHING", Always, IconFold, msg::KeySectionFinishing, {
            {"PC", Check(false), msg::KeyFromPc, {"Info"}},
            {"DRYMOUNT", Check(false), msg::KeyDryMount, {"Info"}},
            {"DRYMOUNTSPECS", Text(), msg::KeyDryMountBoard, {"Info"}},
            {"DRYMOUNTTRIM", Text(), msg::KeyDryMountTrim, {"Info"}},
            {"OTHEREDGING", Text(), msg::KeyEdging, {"Info"}},
            {"LAMINATE", Check(false), msg::KeyLaminate, {"Info"}},
            {"LAMINATEBOTH", Check(false), msg::KeyLaminateBoth, {"Info"}},
            {"LAMINATESPECS", Text(), msg::KeyLaminateFilm, {"Info"}},
            {"FINISHINGINSTRUCTIONS1", Text(), msg::KeyFinishingNote1, {"Info"}},
            {"FINISHINGINSTRUCTIONS2", Text(), msg::KeyFinishingNote2, {"Info"}},
            {"FINISHINGINSTRUCTIONS3", Text(), msg::KeyFinishingNote3, {"Info"}},
            {"FINISHINGINSTRUCTIONS4", Text(), msg::KeyFinishingNote4, {"Info"}},
        }},
        {"JOB/DEFAULTS/JOBINFO", Always, IconWorkOrder, msg::KeySectionOrder, {
            {"PROJECT", Text(), msg::KeyProject, {"Info"}},
            {"PONUMBER", Text(), msg::KeyPurchaseOrder, {"Info"}},
            {"METHOD", Text(), msg::KeyDeliveryMethod, {"Info"}},
            {"FIRSTMEDIA", Combo(0, SetMedia), msg::KeyFirstMedia, {"Info"}},
            {"ADDLMEDIA", Combo(0, SetMedia), msg::KeyFurtherMedia, {"Info"}},
            {"ADDLCOUNT", Int(0, 0, 99), msg::KeyFurtherSets, {"Info"}},
            {"ARCHIVE", Check(false), msg::KeyArchive, {"Info"}},
            {"ADDITIONALINSTRUCTIONS1", Text(), msg::KeyOrderNote1, {"Info"}},
            {"ADDITIONALINSTRUCTIONS2", Text(), msg::KeyOrderNote2, {"Info"}},
            {"ADDITIONALINSTRUCTIONS3", Text(), msg::KeyOrderNote3, {"Info"}},
            {"ADDITIONALINSTRUCTIONS4", Text(), msg::KeyOrderNote4, {"Info"}},
            {"USECOPIES", Check(false), msg::KeyUseCopies, {"Info"}},
            {"LASTSCRIPT", Int(-1).Never(), msg::KeyLastMethod, {"TERMINAL"}},
        }},
        {"JOB/DEFAULTS/SMALLFORMAT", Admin, IconPaper, msg::KeySectionSmallFormat, {
            {"PRINTBOTHSIDES", Check(false).Admin(), msg::KeyBothSides, {"Info"}},
            {"GRID", Int(0).Admin(), msg::KeyBinding, {"Info"}},
            {"OTHERGRID", Text().Admin(), msg::KeyOtherBinding, {"Info"}},
            {"COVERCOLOR", Text().Admin(), msg::KeyCoverColour, {"Info"}},
            {"SMALLINSTRUCTIONS1", Text().Admin(), msg::KeySmallFormatNote1, {"Info"}},
            {"SMALLINSTRUCTIONS2", Text().Admin(), msg::KeySmallFormatNote2, {"Info"}},
            {"SMALLINSTRUCTIONS3", Text().Admin(), msg::KeySmallFormatNote3, {"Info"}},
            {"SMALLINSTRUCTIONS4", Text().Admin(), msg::KeySmallFormatNote4, {"Info"}},
        }},
        {"JOB/JOBDEFAULTS", Always, IconDrawing, msg::KeySectionDrawingDefaults, {
            {"FOLD", Check(false), msg::KeyFold, {"Info"}},
            {"DEFAULTDIR", Dir().ReadOnly(), msg::KeyJobDefaultFolder, {"JOB"}},
            {"PENSET", File("STANDARD.PEN"), msg::KeyPenSet, {"JOB"}},
            {"PAPERWIDTH", Text("36.0"), msg::KeyPaperWidth, {"JOB"}},
            {"PAPERHEIGHT", Text("24.0"), msg::KeyPaperHeight, {"JOB"}},
            {"DRAWINGWIDTH", Text("36.0").ReadOnly(), msg::KeyDrawingWidth, {"JOB"}},
            {"DRAWINGHEIGHT", Text("24.0").ReadOnly(), msg::KeyDrawingHeight, {"JOB"}},
            {"XOFFSET", Text("0.0"), msg::KeyXOffset, {"JOB"}},
            {"YOFFSET", Text("0.0"), msg::KeyYOffset, {"JOB"}},
            {"SCALE", Text("1.0"), msg::KeyScale, {"JOB"}},
            {"COPIES", Int(1), msg::KeyCopies, {"JOB"}},
            {"MIRROR", Check(false), msg::KeyMirror, {"JOB"}},
            {"CENTER", Int(0).ReadOnly(), msg::KeyAlignment, {"JOB"}},
            {"ROTATE90", Check(false), msg::KeyRotate90, {"JOB"}},
            {"ROTATE180", Check(false), msg::KeyRotate180, {"JOB"}},
            {"BORDERREMOVAL", Int(0), msg::KeyBorderRemoval, {"JOB"}},
            {"MEDIA", Combo(1, Media), msg::KeyMedia, {"JOB"}},
            {"AUTOPAPERSIZE", Check(false), msg::KeyAutoPaperSize, {"JOB"}},
            {"PREVENTBLANKJOBINFO", Check(false), msg::KeyRequireJobInformation, {"JOB"}},
        }},
        {"JOB/MRU", Never, IconClock, msg::KeySectionRecentJobs, {
            {"JOB1", File().Never(), msg::KeyRecentJob1, {"Recent Job Files"}},
            {"JOB2", File().Never(), msg::KeyRecentJob2, {"Recent Job Files"}},
            {"JOB3", File().Never(), msg::KeyRecentJob3, {"Recent Job Files"}},
            {"JOB4", File().Never(), msg::KeyRecentJob4, {"Recent Job Files"}},
        }},
        {"JOB/SETTINGS", Always, IconColumns, msg::KeySectionJobWindow, {
            {"SIMPLECOLUMNS", Check(false), msg::KeySimpleColumns, {"Info"}},
            {"ALLOWAUTOROTATE", Check(true), msg::KeyAutoRotate, {"JOB"}},
            {"INVERTIMAGE", Check(false), msg::KeyInvertImage, {"JOB"}},
            {"ADDFILESOLDWAY", Check(false), msg::KeyPlainFileDialog, {"JOB"}},
            {"IGNOREJDX", Check(false), msg::KeyIgnorePlotControl, {"JOB"}},
            {"INFOBARWIDTH", Int(300), msg::KeyInfoBarWidth, {"JOB"}},
            {"IGNOREEXTENTSFORCUSTOMER", Check(false), msg::KeyIgnoreExtents, {"JOB"}},
        }},
        {"LOG", Always, IconLog, msg::KeySectionLogging, {
            {"LOGGING", Check(false), msg::KeyJobLog, {"JOB"}},
            {"ODBCLOGGING", Check(false).ReadOnly(), msg::KeyDatabaseLog, {"JOB"}},
            {"WUQLOGGING", Check(false).ReadOnly(), msg::KeyPrintLog, {"JOB"}},
            {"SHEETANDSETLOGGING", Check(true), msg::KeySheetLog, {"JOB"}},
        }},
        {"PEN", Always, IconPen, msg::KeySectionPens, {}},
        {"PEN/DEFAULTS", Always, IconPen, msg::KeySectionPenDefaults, {
            {"MAPPENWIDTHS", Check(true), msg::KeyMapWidths, {"JOB"}},
            {"MAPPENCOLORS", Check(true), msg::KeyMapColours, {"JOB"}},
            {"MAPPENFILLS", Check(true), msg::KeyMapFills, {"JOB"}},
            {"MAPPENSCREENING", Check(true), msg::KeyMapScreening, {"JOB"}},
            {"MAPPENTRANSPARENCY", Check(true), msg::KeyMapTransparency, {"JOB"}},
            {"MAPCOLORSTOPATTERNS", Check(true), msg::KeyColoursAsGrey, {"JOB"}},
            {"ALTERNATEFILL", Check(true), msg::KeyAlternateFill, {"JOB"}},
            {"SCALEPENS", Check(true), msg::KeyScalePens, {"PLOTTER"}},
        }},
        {"PEN/MRU", Never, IconClock, msg::KeySectionRecentPenSets, {
            {"PENSET1", File().Never(), msg::KeyRecentPenSet1, {"Recent Pen Files"}},
            {"PENSET2", File().Never(), msg::KeyRecentPenSet2, {"Recent Pen Files"}},
            {"PENSET3", File().Never(), msg::KeyRecentPenSet3, {"Recent Pen Files"}},
            {"PENSET4", File().Never(), msg::KeyRecentPenSet4, {"Recent Pen Files"}},
        }},
        {"FILE_PROCESSING/POSTSCRIPT", Always, IconFilePostscript, msg::KeySectionPostScriptFiles, {
            {"POSTSCRIPTDIR", Text(), msg::KeyPostScriptCommand, {"JOB"}},
            {"POSTSCRIPTDUMP", Dir(ConvertedFolder), msg::KeyPostScriptOutput, {"JOB"}},
            {"USEPOSTSCRIPTCOMMENT", Check(true), msg::KeyPostScriptComments, {"JOB"}},
            {"POSTSCRIPTPROMPTFORSIZE", Check(true), msg::KeyPostScriptAskSize, {"JOB"}},
            {"PREPROCESSORDIR", Text(), msg::KeyPreprocessor, {"JOB", "PreprocessorDirPostScript"}},
            {"PREPROCESSORDUMP", Dir(ConvertedFolder), msg::KeyPreprocessorOutput,
             {"JOB", "PreprocessorDumpPostScript"}},
        }},
        {"PRINT", Always, IconPrint, msg::KeySectionPrinting, {}},
        {"PRINT/DEFAULTS", Never, IconPrint, msg::KeySectionPrintDefaults, {
            {"DEFAULTPRINTER", Int(0).Never(), msg::KeyDefaultPrinter, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS", Always, IconPlotter, msg::KeySectionPrinterOptions, {}},
        {"PRINT/SETTINGS/_Q250PAR", Always, IconPaper, msg::KeySectionPaperFeed, {
            {"ENABLEMANUALFEED", Check(false), msg::KeyManualFeed, {"PLOTTER"}},
            {"PAPERFORMAT", Combo(0, PaperFormats), msg::KeyPaperFormat, {"PLOTTER"}},
            {"MEDIA", Combo(0, PrinterMedia), msg::KeyPrinterMedia, {"PLOTTER"}},
            {"AVAILABLEROLLFITTING", Combo(0, RollFittings), msg::KeyRollFitting, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/BANNER", Always, IconLabel, msg::KeySectionBanner, {
            {"BANNERFILE", File(), msg::KeyBannerFile, {"PLOTTER"}},
            {"BANNERSIZEMODE", Radio(0, BannerSizes), msg::KeyBannerSize, {"PLOTTER"}},
            {"BANNERWIDTH", Int(14400), msg::KeyBannerWidth, {"PLOTTER"}},
            {"BANNERHEIGHT", Int(9600), msg::KeyBannerHeight, {"PLOTTER"}},
            {"BANNERTRAILINGEDGE", Int(0), msg::KeyBannerTrailingEdge, {"PLOTTER"}},
            {"BANNERMODE", Combo(0, BannerModes), msg::KeyBannerMode, {"PLOTTER"}},
            {"BANNERENABLED", Check(false), msg::KeyBannerEnabled, {"PLOTTER"}},
            {"BANNERMEDIA", Combo(1, Media), msg::KeyBannerMedia, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/COLLATION", Always, IconSort, msg::KeySectionCollation, {
            {"DIGITALCOLLATION", Check(true), msg::KeyCollate, {"PLOTTER"}},
            {"REVERSECOLLATION", Check(true), msg::KeyReverseOrder, {"PLOTTER"}},
            {"MECHANICALCOLLATION", Check(false), msg::KeyMechanicalCollation, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/DELIVERY", Always, IconExport, msg::KeySectionDelivery, {
            {"BALEDRAWINGS", Combo(0, Bundles), msg::KeyBale, {"PLOTTER"}},
            {"DEPOSITDRAWING", Combo(0, Deposits), msg::KeyDeposit, {"PLOTTER"}},
            {"DELIVERYOPTION", Check(false), msg::KeyOtherDelivery, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/FOLD", Always, IconFold, msg::KeySectionFolding, {
            {"FOLDEROPTIONS", Combo(0, FoldOptions), msg::KeyFoldOption, {"PLOTTER"}},
            {"FOLDMETHOD", Radio(0, FoldMethods), msg::KeyFoldMethod, {"PLOTTER"}},
            {"FOLDORIENTATION", Radio(0, Orientations), msg::KeyFoldOrientation, {"PLOTTER"}},
            {"FOLDBINDING", Int(0), msg::KeyFoldBinding, {"PLOTTER"}},
            {"FOLDWIDTH", Int(0), msg::KeyFoldWidth, {"PLOTTER"}},
            {"FOLDHEIGHT", Int(0), msg::KeyFoldHeight, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/GENERAL", Always, IconPrint, msg::KeySectionPrintGeneral, {
            {"LARGEWINDOWSPRINTFONT", Check(false), msg::KeyLargeListFont, {"JOB"}},
            {"WINDOWSPRINTERUSESRASTER", Check(true), msg::KeyDesktopRaster, {"JOB"}},
            {"WINDOWSPRINTERFULLSCALE", Check(false), msg::KeyDesktopFullScale, {"JOB"}},
            {"WINDOWSPRINTERSIMPLE", Check(false), msg::KeyDesktopSimple, {"JOB"}},
            {"MINLENGTH", Int(3200), msg::KeyMinLength, {"PLOTTER"}},
            {"MAXPRINTERWIDTH", Int(14400), msg::KeyMaxPrinterWidth, {"PLOTTER"}},
            {"RTLGROUP4", Check(false), msg::KeyRtlGroup4, {"PLOTTER"}},
            {"USEOLDPATTERNS", Check(false), msg::KeyOldPatterns, {"PLOTTER"}},
            {"MINPENWIDTH", Int(1), msg::KeyMinPenWidth, {"PLOTTER"}},
            {"TUMBLE", Check(false), msg::KeyTumble, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/HPOUT", Always, IconFilePlot, msg::KeySectionHpOutput, {
            {"XRTLADJUST", Radio(0, RtlShifts), msg::KeyRtlShift, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/OPTIONS", Always, IconProperties, msg::KeySectionOutputOptions, {
            {"POSTSCRIPTUSEWUQEXTENTIONS", Check(true), msg::KeyPostScriptExtensions, {"JOB"}},
            {"USEJDXHEADERS", Check(false), msg::KeyPlotControlHeaders, {"PLOTTER"}},
            {"ENABLELONGPLOT", Check(false), msg::KeyLongPlot, {"PLOTTER"}},
            {"POSTERMODE", Check(false), msg::KeyPosterMode, {"PLOTTER"}},
            {"WHICHROLL", Int(0).ReadOnly(), msg::KeyWhichRoll, {"PLOTTER"}},
            {"FILEFORMAT", Combo(0, RasterFormats), msg::KeyRasterFormat, {"PLOTTER"}},
            {"USETILEDTIFF", Check(false), msg::KeyTiledTiff, {"PLOTTER"}},
            {"SENDASRTL", Check(false), msg::KeySendAsRtl, {"PLOTTER"}},
            {"ALLLINESONEPIXEL", Check(false), msg::KeyThinLines, {"PLOTTER"}},
            {"ALLLINESMONO", Check(false), msg::KeyBlackLines, {"PLOTTER"}},
            {"ALLLINESSOLID", Check(false), msg::KeySolidLines, {"PLOTTER"}},
            {"STAPLE", Radio(0, Stapling), msg::KeyStaple, {"PLOTTER"}},
            {"DUPLEXMODE", Check(false), msg::KeyDuplex, {"PLOTTER"}},
            {"SELECTEDTRAY", Combo(0, Trays), msg::KeyTray, {"PLOTTER"}},
            {"POSTSCRIPT_MARGIN", Int(0), msg::KeyPostScriptMargin,
             {"PLOTTER", "PostScript Margin"}},
            {"POSTSCRIPT_METRIC_MARGIN", Check(false), msg::KeyPostScriptMetricMargin,
             {"PLOTTER", "PostScript Metric Margin"}},
        }},
        {"PRINT/SETTINGS/OUTPUT", Always, IconTransfer, msg::KeySectionOutput, {
            {"CALSOUTMODE", Radio(0, OutputTargets), msg::KeyOutputTarget, {"PLOTTER"}},
            {"CALSOUTRESOLUTION", Int(400), msg::KeyOutputResolution, {"PLOTTER"}},
            {"CALSOUTDIRECTORY", Dir(), msg::KeyOutputFolder, {"PLOTTER"}},
            {"PRINTERPORT", Text().Admin(), msg::KeyPrinterName, {"PLOTTER"}},
            {"LPTPORT", Int(1, 1, 6), msg::KeyParallelPort, {"PLOTTER"}},
            {"WRITEJOBFILE", Check(false), msg::KeyWriteJobFile, {"PLOTTER"}},
            {"WRITETOQUEUE", Check(false), msg::KeyWriteToQueue, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/ROLLS_SETS", Always, IconRoll, msg::KeySectionRollsAndSets, {
            {"DRAWERMODE", Combo(1, Drawers).Never(), msg::KeyDrawer, {"PLOTTER"}},
            {"USEDROPDOWN", Check(true), msg::KeyPreferOrdinaryRolls, {"PLOTTER"}},
            {"USECOPIESFIELD", Check(false), msg::KeyPrinterCopies, {"PLOTTER"}},
            {"USESETMEMORY", Check(false), msg::KeySetMemory, {"PLOTTER"}},
            {"SETS", Int(1, 1, 1000), msg::KeySets, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/STACKER", Always, IconTile, msg::KeySectionStacker, {
            {"BINMETHOD", Combo(0, BinMethods), msg::KeyBinMethod, {"PLOTTER"}},
            {"BINNUMBER", Combo(0, Bins), msg::KeyBin, {"PLOTTER"}},
            {"BINSHIFT", Check(true), msg::KeyBinShift, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/STAMP", Always, IconStamp, msg::KeySectionStamp, {
            {"ENABLESTAMPING", Check(false), msg::KeyStamping, {"PLOTTER"}},
            {"STAMPNUMBER", Int(1, 1, 50), msg::KeyStampNumber, {"PLOTTER"}},
            {"FONTSIZE", Radio(0, StampSizes), msg::KeyStampSize, {"PLOTTER"}},
            {"STAMPGREYSCALE", Combo(0, StampShades), msg::KeyStampShade, {"PLOTTER"}},
            {"STAMPPOSITION", Radio(0, StampPlaces), msg::KeyStampPlace, {"PLOTTER"}},
        }},
        {"PRINT/SETTINGS/XEROX", Always, IconPlotter, msg::KeySectionDirectPlotter, {
            {"FOLDMODE", Int(0), msg::KeyFoldProgram, {"PLOTTER"}},
            {"USEVOLUME", Check(true), msg::KeyUseVolume, {"PLOTTER"}},
            {"VOLUMECOUNT", Int(20, 1, 99), msg::KeyVolumeCount, {"PLOTTER"}},
            {"PAPER34IS30", Check(true), msg::KeyPaper34Is30, {"PLOTTER"}},
        }},
        {"QUEUE", Always, IconQueue, msg::KeySectionQueues, {}},
        {"QUEUE/ADMIN", Always, IconQueueAdmin, msg::KeySectionQueueAdmin, {
            {"QUEUETIMER", Int(30000, 1, 600000), msg::KeyQueueTimer, {"JOB"}},
            {"ISO9000LABEL", File(), msg::KeyIsoLabel, {"PLOTTER"}},
            {"ISO9000PENSET", File(), msg::KeyIsoPenSet, {"PLOTTER"}},
            {"ISO9000ENABLED", Radio(0, NoYes), msg::KeyIsoEnabled, {"PLOTTER"}},
            {"ISO9000XOFFSET", Int(0), msg::KeyIsoXOffset, {"PLOTTER"}},
            {"ISO9000YOFFSET", Int(0), msg::KeyIsoYOffset, {"PLOTTER"}},
            {"ISO9000ORIGIN", Int(0), msg::KeyIsoOrigin, {"PLOTTER"}},
        }},
        {"QUEUE/MRU", Never, IconClock, msg::KeySectionRecentQueues, {
            {"QUEUE1", File().Never(), msg::KeyRecentQueue1, {"Recent Queue Files"}},
            {"QUEUE2", File().Never(), msg::KeyRecentQueue2, {"Recent Queue Files"}},
            {"QUEUE3", File().Never(), msg::KeyRecentQueue3, {"Recent Queue Files"}},
            {"QUEUE4", File().Never(), msg::KeyRecentQueue4, {"Recent Queue Files"}},
        }},
        {"QUEUE/QUEUELIST", Never, IconQueue, msg::KeySectionQueueList, {
            {"QUEUE1", File().Never(), msg::KeyQueueFolder1, {"QUEUES"}},
            {"QUEUENAME1", Text().Never(), msg::KeyQueueName1, {"QUEUES"}},
            {"QUEUE2", File().Never(), msg::KeyQueueFolder2, {"QUEUES"}},
            {"QUEUENAME2", Text().Never(), msg::KeyQueueName2, {"QUEUES"}},
            {"QUEUE3", File().Never(), msg::KeyQueueFolder3, {"QUEUES"}},
            {"QUEUENAME3", Text().Never(), msg::KeyQueueName3, {"QUEUES"}},
            {"QUEUE4", File().Never(), msg::KeyQueueFolder4, {"QUEUES"}},
            {"QUEUENAME4", Text().Never(), msg::KeyQueueName4, {"QUEUES"}},
            {"QUEUE5", File().Never(), msg::KeyQueueFolder5, {"QUEUES"}},
            {"QUEUENAME5", Text().Never(), msg::KeyQueueName5, {"QUEUES"}},
            {"QUEUE6", File().Never(), msg::KeyQueueFolder6, {"QUEUES"}},
            {"QUEUENAME6", Text().Never(), msg::KeyQueueName6, {"QUEUES"}},
        }},
        {"QUEUE/SETTINGS", Never, IconQueue, msg::KeySectionQueueWindow, {
            {"AUTOSAVEQUEUE", Check(true), msg::KeyAutoSaveQueue, {"JOB"}},
            {"AUTOFLASHQUEUE", Check(true), msg::KeyFlashQueue, {"JOB"}},
            {"LASTQUEUE", Int(0).Never(), msg::KeyLastQueue, {"QUEUES"}},
        }},
        {"SCAN", Always, IconScan, msg::KeySectionScanning, {}},
        {"SCAN/DEFAULTS", Always, IconScan, msg::KeySectionScanDefaults, {
            {"RESOLUTION", Int(400).ReadOnly(), msg::KeyScanResolution, {"SCANNER"}},
            {"FILEFORMAT", Combo(1, RasterFormats), msg::KeyScanFormat, {"SCANNER"}},
            {"REALTIMEVIEW", Check(true), msg::KeyScanView, {"SCANNER"}},
            {"GREYSCALEVIEW", Check(false), msg::KeyScanGreyView, {"SCANNER"}},
            {"USETILEDTIFF", Check(false), msg::KeyTiledTiff, {"SCANNER"}},
        }},
        {"SCAN/SETTINGS", Always, IconScan, msg::KeySectionScanSettings, {
            {"IGNOREAUTOLENGTH", Check(true), msg::KeyIgnoreAutoLength, {"SCANNER"}},
            {"TEMPLATE1", Text("FILE####.TIF").Admin(), msg::KeyNamePattern1, {"SCANNER"}},
            {"TEMPLATE2", Text("IMAGE####.TIF").Admin(), msg::KeyNamePattern2, {"SCANNER"}},
            {"TEMPLATE3", Text("DOC####.TIF").Admin(), msg::KeyNamePattern3, {"SCANNER"}},
            {"TEMPLATE4", Text("SCAN####.TIF").Admin(), msg::KeyNamePattern4, {"SCANNER"}},
        }},
        {"FILE_PROCESSING/JUV", Always, IconFileVector, msg::KeySectionVectorCode, {
            {"JUVCOMPRESSION", Int(10).ReadOnly(), msg::KeyVectorCompression, {"JUV"}},
        }},
        {"VIEWER", Always, IconView, msg::KeySectionViewer, {
            {"NEGATIVEPAPER", Check(false), msg::KeyNegativePaper, {"VIEWER"}},
            {"GRAYSCALEVIEWER", Check(true).Never(), msg::KeyGreyViewer, {"VIEWER"}},
            {"QUICKDRAW", Check(false).Never(), msg::KeyQuickDraw, {"VIEWER"}},
            {"RASTERFIRST", Check(true), msg::KeyRasterFirst, {"VIEWER"}},
        }},
    };
}
// clang-format on

} // namespace prefhost::builtin
