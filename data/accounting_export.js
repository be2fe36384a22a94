// The accounting export: the page hands its query to the report control, which writes
// accttemp.html, admin.xml and detail.xml into its report folder; the result page then shows them.
"use strict";

var control = null;
// The control's report folder, as a URL ending in a slash.
var folder = "";

function byId(id) { return document.getElementById(id); }

function status(text) { byId("status").textContent = text; }

var readyText = "Choose a database, a table, its fields and a condition, then export.";

// A database has been chosen or typed: what an earlier export failed of no longer stands.
function databaseChosen() {
  if (byId("status").dataset.failed) {
    delete byId("status").dataset.failed;
    status(readyText);
  }
}

function setDatabase(path) {
  byId("database").value = path;
  databaseChosen();
}

// The files of the control are read by their tags, and their entities decoded.
function readFile(name, done) {
  var request = new XMLHttpRequest();
  request.open("GET", name + "?" + Date.now(), true);
  request.onload = function () { done(request.responseText || ""); };
  request.onerror = function () { done(""); };
  request.send();
}

function decode(text) {
  var area = document.createElement("textarea");
  area.innerHTML = text;
  return area.value;
}

function tagTexts(text, tag) {
  var found = [];
  var pattern = new RegExp("<" + tag + ">([\\s\\S]*?)</" + tag + ">", "g");
  var match;
  while ((match = pattern.exec(text)) !== null)
    found.push(decode(match[1]).trim());
  return found;
}

function fillChoices(select, values) {
  while (select.options.length > 1)
    select.remove(1);
  values.forEach(function (value) {
    var option = document.createElement("option");
    option.value = value;
    option.textContent = value;
    select.appendChild(option);
  });
}

// Shows a recent-file list that the control keeps in `file` and hands it to the control's
// `method`; `useFirst`, when given, then takes up the first path.
function loadRecent(file, selectId, method, useFirst) {
  readFile(folder + file, function (text) {
    var paths = tagTexts(text, "MRU");
    fillChoices(byId(selectId), paths);
    // A new control starts without a list: hand it the one the file keeps.
    paths.forEach(function (path, index) { control[method](path, index + 1); });
    if (useFirst && paths.length)
      useFirst(paths[0]);
  });
}

function loadRecentDatabases(thenFirst) {
  loadRecent("MRUDB.xml", "recentDatabases", "MRUDB",
             thenFirst ? setDatabase : null);
}

function loadRecentQueries(thenOpenFirst) {
  loadRecent("MRUQuery.xml", "recentQueries", "MRUQuery", thenOpenFirst ? openQuery : null);
}

// A query file names its database, table, fields and condition; the form takes them up.
function openQuery(path) {
  control.MRUQuery(path, 0);
  // Each part of the path is encoded whole, so that a "#" or "?" in a name stays in the name.
  var url = "file://" + path.replace(/\\/g, "/").split("/").map(encodeURIComponent).join("/");
  readFile(url, function (text) {
    if (text.indexOf("<YZO_QUERY_HEADER>") < 0) {
      status("The query " + path + " cannot be read.");
      return;
    }
    setDatabase(tagTexts(text, "DB")[0] || "");
    byId("table").value = tagTexts(text, "TABLE")[0] || "SetAccounting";
    byId("fields").value = tagTexts(text, "SELECT").join(", ");
    byId("conditionField").value = tagTexts(text, "COMPARISON1")[0] || "none";
    byId("conditionOperator").value = tagTexts(text, "COMPARISON2")[0] === "IS" ? "IS" : "IS NOT";
    byId("conditionValue").value = tagTexts(text, "COMPARISON3")[0] || "";
    status("The query " + path + " is ready to export.");
    loadRecentQueries(false);
  });
}

function chooseQuery() {
  control.SelectQuery(function (chosen) {
    if (chosen)
      loadRecentQueries(true);
  });
}

function chooseDatabase() {
  control.SelectDB(function (chosen) {
    if (chosen)
      loadRecentDatabases(true);
  });
}

function setQuery() {
  control.SetDB(byId("database").value);
  control.SetTable(byId("table").value);
  control.SetSelectLength(0);
  byId("fields").value.split(",").forEach(function (field, index) {
    field = field.trim();
    if (field)
      control.SetSelect(field, index);
  });
  control.SetWhere(byId("conditionField").value.trim() || "none", byId("conditionOperator").value,
                   byId("conditionValue").value, "");
}

function listDates() {
  setQuery();
  control.DateCondition(function (written) {
    if (!written)
      return;
    readFile(folder + "YzoDateTime.xml", function (text) { fillChoices(byId("dateList"), tagTexts(text, "date")); });
  });
}

// A summary of a database that the operator picks, written by the control and shown here.
function showSummary(kind) {
  var method = {Company: "SelectCompanyDB", Project: "SelectProjectDB", Weekly: "OnWeekly"}[kind];
  control[method](function (written) {
    if (!written) {
      status("No report was written.");
      return;
    }
    status("The " + kind.toLowerCase() + " report is written.");
    var page = kind === "Weekly" ? "weekly.html" : kind + ".html";
    byId("result").src = page + "?folder=" + encodeURIComponent(folder) + "&at=" + Date.now();
  });
}

// The query as the form shows it, saved in a file that the operator names.
function saveQueryAs() {
  setQuery();
  // Asked once the dialog has closed: while it is open the page's other calls are answered.
  control.SaveAsQuery(function () {
    control.LastSaved(function (saved) {
      if (!saved)
        return;
      status("The query is saved as " + saved + ".");
      loadRecentQueries(false);
    });
  });
}

// The last export moves into a folder of the operator's choice, beside its ".act" file.
function keepResult() {
  control.SaveAsData(function () {
    control.LastSaved(function (kept) {
      if (kept)
        status("The result is kept as " + kept + ".");
    });
  });
}

function runExport() {
  setQuery();
  if (byId("database").value)
    control.MRUDB(byId("database").value, 0);
  status("Exporting...");
  control.SaveData("", 0, function () {
    // The control writes all of its files or none, and says why in a message of its own.
    control.ExportFailure(function (failure) {
      if (failure) {
        status("Nothing was exported: " + failure);
        byId("status").dataset.failed = "yes";
        // What the frame showed is an earlier export, not this one.
        byId("result").src = "about:blank";
        return;
      }
      status("Exported.");
      loadRecentDatabases(false);
      byId("result").src = folder + "accttemp.html?" + Date.now();
    });
  });
}

window.addEventListener("load", function () {
  if (typeof qt === "undefined" || typeof QWebChannel === "undefined" || !qt.webChannelTransport)
    return;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    control = channel.objects.ReportWriter;
    if (!control)
      return;
    control.ReportFolderUrl(function (url) {
      if (!url)
        return;
      folder = url;
      byId("reportFolder").textContent =
          decodeURIComponent(url.replace(/^file:\/\//, "").replace(/\/$/, ""));
      byId("folderLine").hidden = false;
      status(readyText);
      // Opened from a report, the page starts with the database that the report showed.
      var shown = new URLSearchParams(window.location.search).get("database");
      if (shown && !byId("database").value)
        byId("database").value = shown;
      document.body.setAttribute("data-control", "ready");
      loadRecentDatabases(false);
      loadRecentQueries(false);
    });
  });
});
