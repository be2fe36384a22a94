// The frame and the script of the four accounting report pages. Each page names its report in
// `data-report` on its body; the frame shows the report's XML file ("Company.xml" for "Company"),
// which lies beside the page or in the local folder that the page's "folder" parameter names, with
// an <Accounting> element for each group or week. Every value goes into the page as text, never as
// markup.
"use strict";

// How each report titles one of its groups.
function groupName(group) { return shownValue(childText(group, "admin")); }

var groupHeadings = {
  Company: groupName,
  Project: groupName,
  AccountId: function (group) { return "Account " + groupName(group); },
  Weekly: function (group) {
    return "Week " + childText(group, "num") + " of " + childText(group, "total") + ": " +
           childText(group, "beg") + " to " + childText(group, "end");
  }
};

function reportFolder() {
  var folder = new URLSearchParams(window.location.search).get("folder") || "";
  return folder.indexOf("file:///") === 0 ? folder : "";
}

function loadXml(name, done) {
  var request = new XMLHttpRequest();
  // The time keeps a browser from showing an older copy of the report.
  request.open("GET", reportFolder() + name + "?" + Date.now(), true);
  request.onload = function () {
    if (request.responseXML && request.responseXML.documentElement)
      done(request.responseXML);
    else
      showFailure("The report " + name + " cannot be read.");
  };
  request.onerror = function () { showFailure("The report " + name + " cannot be read."); };
  request.send();
}

function showFailure(text) {
  var note = document.createElement("p");
  note.className = "failure";
  note.textContent = text;
  document.getElementById("report").appendChild(note);
}

function childText(element, name) {
  var child = element.getElementsByTagName(name)[0];
  return child ? child.textContent : "";
}

function cell(row, kind, text) {
  var c = document.createElement(kind);
  c.textContent = text;
  row.appendChild(c);
  return c;
}

// A date of the reports, "4-3-2005  8:30:0", or a number such as "12.500000", as a number that
// sorts; null for any other text.
function sortNumber(text) {
  var t = text.trim();
  var d = /^(\d+)-(\d+)-(\d+)\s+(\d+):(\d+):(\d+)$/.exec(t);
  if (d)
    return Date.UTC(+d[3], d[1] - 1, +d[2], +d[4], +d[5], +d[6]);
  return t !== "" && !isNaN(Number(t)) ? Number(t) : null;
}

// Clicking a heading sorts by that column; a second click reverses the order.
function makeSortable(table) {
  var headings = table.tHead.rows[0].cells;
  for (var i = 0; i < headings.length; ++i) {
    (function (column) {
      headings[column].addEventListener("click", function () {
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        var down = table.getAttribute("data-sorted") === String(column);
        rows.sort(function (a, b) {
          var x = a.cells[column].textContent, y = b.cells[column].textContent;
          var nx = sortNumber(x), ny = sortNumber(y);
          var order = nx !== null && ny !== null ? nx - ny : x.localeCompare(y);
          return down ? -order : order;
        });
        rows.forEach(function (row) { body.appendChild(row); });
        table.setAttribute("data-sorted", down ? "" : String(column));
      });
    })(i);
  }
}

// The reports write "null" for a text that the database keeps as blanks, which is how it keeps an
// empty one: such a cell shows empty.
function shownValue(text) { return text === "null" ? "" : text; }

// A table of the <det> rows of one group; its columns are the elements of the first row.
function detailTable(group) {
  var rows = group.getElementsByTagName("det");
  var table = document.createElement("table");
  if (rows.length === 0) {
    var none = document.createElement("p");
    none.textContent = "No sets.";
    return none;
  }
  var names = [];
  for (var c = rows[0].firstElementChild; c; c = c.nextElementSibling)
    names.push(c.nodeName);
  var head = table.createTHead().insertRow();
  names.forEach(function (name) { cell(head, "th", name); });
  var body = table.createTBody();
  for (var r = 0; r < rows.length; ++r) {
    var line = body.insertRow();
    names.forEach(function (name) { cell(line, "td", shownValue(childText(rows[r], name))); });
  }
  makeSortable(table);
  return table;
}

function totalsTable(group) {
  var total = group.getElementsByTagName("Total")[0];
  if (!total)
    return null;
  var table = document.createElement("table");
  table.className = "totals";
  var head = table.createTHead().insertRow();
  var line = table.createTBody().insertRow();
  for (var c = total.firstElementChild; c; c = c.nextElementSibling) {
    cell(head, "th", c.nodeName.replace(/^tot/, ""));
    cell(line, "td", c.textContent);
  }
  return table;
}

// The markup that every report page shows around its groups; the heading is the page's title.
function buildFrame() {
  var body = document.body;
  body.innerHTML =
    '<a id="close" href="YZOCLOSEWINDOW.HTML">Close</a>' +
    '<p><a id="exportPage" href="accounting_export.html">Export the accounting...</a></p>' +
    '<h1></h1>' +
    '<p>Database: <span id="database"></span></p>' +
    '<div id="report"></div>';
  body.querySelector("h1").textContent = document.title;
}

// `heading` makes the title of a group from its element.
function showReport(xmlName, heading) {
  loadXml(xmlName, function (xml) {
    var report = document.getElementById("report");
    var groups = xml.getElementsByTagName("Accounting");
    var db = groups.length ? childText(groups[0], "db") : "";
    document.getElementById("database").textContent = db;
    // The export starts with the database of this report.
    if (db)
      document.getElementById("exportPage").search = "?database=" + encodeURIComponent(db);
    if (groups.length === 0)
      showFailure("The database holds no sets.");
    for (var g = 0; g < groups.length; ++g) {
      var section = document.createElement("section");
      var title = document.createElement("h2");
      title.textContent = heading(groups[g]);
      section.appendChild(title);
      section.appendChild(detailTable(groups[g]));
      var totals = totalsTable(groups[g]);
      if (totals)
        section.appendChild(totals);
      report.appendChild(section);
    }
  });
}

document.addEventListener("DOMContentLoaded", function () {
  var kind = document.body.getAttribute("data-report");
  buildFrame();
  if (groupHeadings.hasOwnProperty(kind))
    showReport(kind + ".xml", groupHeadings[kind]);
  else
    showFailure("This page names no report.");
});
