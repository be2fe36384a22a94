// The exports of JVX, the client of the printer controller. Callers load "jvx.dll" and bind these
// by name: `module.Find<decltype(JvxConnect)>("JvxConnect")`.
//
// Each returns a result code of codes.h. Texts are zero-terminated UTF-16. A request names `count`
// attributes in `ids`; `values` points, for each, at an int or a text buffer, and `results` gets
// each attribute's own result code.
#pragma once

#include "jvx/codes.h"
#include "platform/export.h"

#define JVX_ATTRIBUTES int count, const int *ids, void *const *values, int *results

SHOPFLOOR_EXPORT int JvxInit();
SHOPFLOOR_EXPORT int JvxExit();
SHOPFLOOR_EXPORT const char* jvxerror(int code);
SHOPFLOOR_EXPORT const char* winerror(int code);

// Connections, sessions and notifications.

SHOPFLOOR_EXPORT int JvxConnect(int* connection, const char16_t* host, const char16_t* description,
                                int reserved);
SHOPFLOOR_EXPORT int JvxDisconnect(int connection);
SHOPFLOOR_EXPORT int JvxLogin(int* session, int connection, const char16_t* user,
                              const char16_t* password);
SHOPFLOOR_EXPORT int JvxLogout(int session);
SHOPFLOOR_EXPORT int JvxConnIdInfoInt(int connection, int attribute, int* value);
SHOPFLOOR_EXPORT int JvxConnIdInfoStr(int connection, int attribute, char16_t* text);
SHOPFLOOR_EXPORT int JvxSessIdInfoInt(int session, int attribute, int* value);
SHOPFLOOR_EXPORT int JvxSessIdInfoStr(int session, int attribute, char16_t* text);
SHOPFLOOR_EXPORT int JvxSessIdInfo(int session, JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxNotificationSubscribe(int session, int notification);
SHOPFLOOR_EXPORT int JvxNotificationUnSubscribe(int session, int notification);
/// JVX_ENUMEND when nothing came. A time-out of -1 is 10000 steps of 600.
SHOPFLOOR_EXPORT int JvxNotificationWait(int connection, int timeout, int* session,
                                         int* notification, int* first, int* second);
SHOPFLOOR_EXPORT int Jvx_TestClientReady(int session);

// Enumerations. The start fetches all rows; "next" hands out one, then JVX_ENUMEND.

SHOPFLOOR_EXPORT int JvxJobEnumStart(int session, int* handle, int selector, int count,
                                     const int* ids);
SHOPFLOOR_EXPORT int JvxJobSegmentEnumStart(int session, int* handle, int job, int count,
                                            const int* ids);
SHOPFLOOR_EXPORT int JvxNetworkEnumStart(int session, int* handle, int selector, int count,
                                         const int* ids);
SHOPFLOOR_EXPORT int JvxUserEnumStart(int session, int* handle, int count, const int* ids);
SHOPFLOOR_EXPORT int JvxDataEnumStart(int session, int* handle, const char16_t* path, int count,
                                      const int* ids);
SHOPFLOOR_EXPORT int JvxJobEnumNextElement(int session, const int* handle, void* const* values,
                                           int* results);
SHOPFLOOR_EXPORT int JvxUserEnumNextElement(int session, const int* handle, void* const* values,
                                            int* results);
SHOPFLOOR_EXPORT int JvxDataEnumNext(int session, int handle, void* const* values, int* results);
SHOPFLOOR_EXPORT int JvxDataEnumEnd(int session, int handle);
SHOPFLOOR_EXPORT decltype(JvxJobEnumNextElement) JvxJobSegmentEnumNext;
SHOPFLOOR_EXPORT decltype(JvxUserEnumNextElement) JvxNetworkEnumNextElement;
SHOPFLOOR_EXPORT decltype(JvxDataEnumEnd) JvxJobEnumEnd;
SHOPFLOOR_EXPORT decltype(JvxDataEnumEnd) JvxJobSegmentEnumEnd;
SHOPFLOOR_EXPORT decltype(JvxDataEnumEnd) JvxNetworkEnumEnd;
SHOPFLOOR_EXPORT decltype(JvxDataEnumEnd) JvxUserEnumEnd;

// Jobs and users.

SHOPFLOOR_EXPORT int JvxJobGetInfo(int session, int job, JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxJobGetInfoInt(int session, int job, int attribute, int* value);
SHOPFLOOR_EXPORT int JvxJobGetInfoStr(int session, int job, int attribute, char16_t* text);
SHOPFLOOR_EXPORT int JvxJobSegmentGetInfo(int session, int job, int segment, JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxJobSetInfo(int session, int job, JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxJobSetInfoInt(int session, int job, int attribute, int value);
SHOPFLOOR_EXPORT int JvxJobSetInfoStr(int session, int job, int attribute, const char16_t* text);
SHOPFLOOR_EXPORT int JvxJobDelete(int session, int job, int reserved);
SHOPFLOOR_EXPORT int JvxJobDeleteAll(int session, int selector, int reserved);
SHOPFLOOR_EXPORT int JvxJobMoveTo(int session, int destination, int count, const int* jobs);
SHOPFLOOR_EXPORT int JvxStartInternalJob(int session, int kind, int reserved);
SHOPFLOOR_EXPORT int JvxUserGetInfo(int session, int user, JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxUserGetInfoInt(int session, int user, int attribute, int* value);
SHOPFLOOR_EXPORT int JvxUserGetInfoStr(int session, int user, int attribute, char16_t* text);
SHOPFLOOR_EXPORT int JvxUserCheckPassword(int session, const char16_t* user,
                                          const char16_t* password);
SHOPFLOOR_EXPORT int JvxUserByName(int session, const char16_t* name, int* user);
SHOPFLOOR_EXPORT int JvxUserGetSessIdList(int session, int user, int count, int* sessions);

// Data items: the files in the controller's data locations.

SHOPFLOOR_EXPORT int JvxDataGetLocationAttributes(int session, const char16_t* path,
                                                  JVX_ATTRIBUTES);
SHOPFLOOR_EXPORT int JvxDataCheckLocation(int session, const char16_t* path);
SHOPFLOOR_EXPORT int JvxDataCreateLocation(int session, const char16_t* path, int flags);
SHOPFLOOR_EXPORT int JvxDataRemoveLocation(int session, const char16_t* path);
SHOPFLOOR_EXPORT int JvxDataDelete(int session, const char16_t* path);
SHOPFLOOR_EXPORT int JvxDataOpen(int session, const char16_t* path, int mode, int* item);
SHOPFLOOR_EXPORT int JvxDataClose(int session, int item);
/// A read that answers JVX_EEOF may still deliver a last block.
SHOPFLOOR_EXPORT int JvxDataRead(int session, int item, int* length, void* buffer);
SHOPFLOOR_EXPORT int JvxDataWrite(int session, int item, int* length, const void* buffer);

// Settings tables: current values, defaults and stores. For pens, `values` and `results` hold the
// attributes of one pen after another.

SHOPFLOOR_EXPORT int JvxSettingsSession(int session, int mode);
SHOPFLOOR_EXPORT int JvxSettingsTransaction(int session, int operation);
SHOPFLOOR_EXPORT int JvxFeedCount(int session, int* count);
SHOPFLOOR_EXPORT int JvxPenCount(int session, int* count);
SHOPFLOOR_EXPORT int JvxScannerTemplateCount(int session, int* count);
SHOPFLOOR_EXPORT int JvxNetworkCount(int session, int selector, int* count);
SHOPFLOOR_EXPORT int JvxGetFeedInfoInt(int session, int feed, int attribute, int* value);
SHOPFLOOR_EXPORT int JvxGetFeedInfoStr(int session, int feed, int attribute, char16_t* text);
SHOPFLOOR_EXPORT int JvxGetNetworkSettingInt(int session, int setting, void* value);
SHOPFLOOR_EXPORT decltype(JvxGetNetworkSettingInt) JvxGetNetworkSettingStr;
SHOPFLOOR_EXPORT int JvxSetNetworkSettingInt(int session, int setting, int value);
SHOPFLOOR_EXPORT int JvxSetNetworkSettingStr(int session, int setting, const char16_t* text);

using JvxGeneralTableCall = int(int session, JVX_ATTRIBUTES);
using JvxKeyedTableCall = int(int session, int key, JVX_ATTRIBUTES);
using JvxTwoKeyTableCall = int(int session, int first, int second, JVX_ATTRIBUTES);

extern "C" {
SHOPFLOOR_API JvxGeneralTableCall JvxGetSetting, JvxGetSettingDefault, JvxSetSetting;
SHOPFLOOR_API JvxKeyedTableCall JvxGetFeedInfo, JvxGetFeedDefault, JvxSetFeedInfo;
SHOPFLOOR_API JvxKeyedTableCall JvxGetLangInfo, JvxGetLangDefault, JvxSetLangInfo;
SHOPFLOOR_API JvxKeyedTableCall JvxGetJobDefInfo, JvxGetJobDefDefault, JvxSetJobDefInfo;
SHOPFLOOR_API JvxKeyedTableCall JvxGetScannerTemplate, JvxSetScannerTemplate;
SHOPFLOOR_API JvxKeyedTableCall JvxGetDeviceInfo, JvxGetDeviceDefault, JvxSetDeviceInfo;
SHOPFLOOR_API JvxTwoKeyTableCall JvxGetPenInfo, JvxGetPenDefault, JvxSetPenInfo;
SHOPFLOOR_API JvxTwoKeyTableCall JvxGetNetworkSetting, JvxGetNetworkDefault, JvxSetNetworkSetting;
}

// Devices. The `count` of a list comes in as the arrays' capacity, and goes out as the number of
// entries that the controller has.

SHOPFLOOR_EXPORT int JvxGetDeviceCount(int session, int* count);
SHOPFLOOR_EXPORT int JvxGetDeviceList(int session, int* count, int* devices);
SHOPFLOOR_EXPORT int JvxGetDeviceTypeInfo(int session, int device, int* count, int* types);
SHOPFLOOR_EXPORT int JvxGetDeviceErrors(int session, int device, int* count, int* errors,
                                        int* details);
SHOPFLOOR_EXPORT int JvxGetDeviceWarnings(int session, int device, int* count, int* warnings);
SHOPFLOOR_EXPORT int JvxGetDeviceWaitings(int session, int device, int* count, int* waitings);
SHOPFLOOR_EXPORT int JvxGetMediaRequestInfo(int session, int kind, int index, JVX_ATTRIBUTES);
/// By the device's type, not its index.
SHOPFLOOR_EXPORT int JvxGetDeviceInfoInt(int session, int type, int attribute, void* value);
SHOPFLOOR_EXPORT decltype(JvxGetDeviceInfoInt) JvxGetDeviceInfoStr;
