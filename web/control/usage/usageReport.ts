// The usage report: how many services showed each song over a range of days, and the CSV that
// licence reports ask for. No React, no database: records in, rows and text out.

import { serviceDay, type UsageRecord } from "../library/usageRecord";

export type UsageRow = {
  itemId: string;
  title: string;
  /** Names joined for reading, "John Newton, Edwin Excell". */
  authors: string;
  /** The CCLI song number when known, else the copyright line. */
  licence: string;
  /** Services (days) in the range that showed the song. */
  count: number;
};

/** One row per song; its title and credits as last shown. Most shown first, then by title. */
export function usageRows(records: readonly UsageRecord[]): UsageRow[] {
  const bySong = new Map<string, { latest: UsageRecord; days: Set<string> }>();
  for (const record of records) {
    const song = bySong.get(record.itemId);
    if (!song) bySong.set(record.itemId, { latest: record, days: new Set([record.day]) });
    else {
      song.days.add(record.day);
      if (record.shownAt > song.latest.shownAt) song.latest = record;
    }
  }
  return [...bySong.values()]
    .map(({ latest, days }) => ({
      itemId: latest.itemId,
      title: latest.title,
      authors: latest.authors.join(", "),
      licence: latest.ccli ?? latest.copyright ?? "",
      count: days.size,
    }))
    .sort((a, b) => b.count - a.count || a.title.localeCompare(b.title, "fr"));
}

export const USAGE_CSV_HEADER = ["Titre", "Auteurs", "Licence ou n° CCLI", "Nombre"] as const;
/** French spreadsheets split on ";" (the comma is their decimal mark). */
const SEPARATOR = ";";
const BOM = "\uFEFF";
// A cell a spreadsheet would run as a formula: song titles come from files of any origin.
const FORMULA_START = /^[=+\-@\t\r]/;

function cell(value: string | number): string {
  let text = String(value);
  if (typeof value === "string" && FORMULA_START.test(text)) text = `'${text}`;
  return /[;"\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

/** The CSV file's text: UTF-8 with a byte-order mark so spreadsheets read the accents right. */
export function usageCsv(rows: readonly UsageRow[]): string {
  const lines = [USAGE_CSV_HEADER, ...rows.map((r) => [r.title, r.authors, r.licence, r.count])];
  return BOM + lines.map((line) => line.map(cell).join(SEPARATOR)).join("\r\n") + "\r\n";
}

/** "tavelunelive-rapport-2026-07-01-au-2026-12-31.csv". */
export function usageCsvFileName(fromDay: string, toDay: string): string {
  return `tavelunelive-rapport-${fromDay}-au-${toDay}.csv`;
}

/** Licence reports usually cover the last six months: from that day to today. */
export const DEFAULT_REPORT_MONTHS = 6;

export function defaultReportRange(today: Date): { fromDay: string; toDay: string } {
  const from = new Date(today);
  from.setMonth(from.getMonth() - DEFAULT_REPORT_MONTHS);
  return { fromDay: serviceDay(from.getTime()), toDay: serviceDay(today.getTime()) };
}
