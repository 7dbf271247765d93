// Every entry of the command palette, in its groups and order, with the text the menu's fuzzy
// scorer matches against and the effect it runs. The component only draws these and maps each
// effect onto a store action.
import { BookOpen, ListChecks, Palette, type LucideIcon } from "lucide-react";
import { sectionColors } from "../../sync/liveState";
import { themes } from "../../render/themes";
import { parseReference } from "../bible/parseReference";
import { formatReference } from "../bible/referenceText";
import { isTransientItemId, type Item, type Programme } from "../library/records";
import { listedPlans } from "../library/servicePlans";
import { kindStyles } from "../ui/kindStyles";
import { roomActions, type RoomActionName } from "../actions/roomActions";

export type PaletteEffect =
  | { type: "scripture"; reference: string }
  | { type: "bibleTab" }
  | { type: "select"; itemId: string }
  | { type: "plan"; planId: string }
  | { type: "action"; action: RoomActionName }
  | { type: "background"; themeId: string };

export type PaletteEntry = {
  /** Unique: the menu tells entries apart by it. */
  value: string;
  label: string;
  /** Shown bold after `label` (the reference of a Bible entry). */
  strong?: string;
  labelAfter?: string;
  hint?: string;
  icon: LucideIcon;
  color?: string;
  /** Shown whatever the filtering. */
  alwaysVisible?: boolean;
  effect: PaletteEffect;
};

export type PaletteGroup = {
  /** Plain ASCII: the menu looks groups up by it when it reorders them by score. */
  id: "bible" | "items" | "plans" | "actions" | "themes";
  heading: string;
  entries: readonly PaletteEntry[];
  /** Entries ranked below the ones drawn. */
  more?: number;
};

/** How much of an item's lyrics the palette searches. */
export const ITEM_SEARCH_CHARS = 400;

/** A typed text worth a Bible lookup: 2 characters or more with a digit. */
const MIN_REFERENCE_CHARS = 2;

function bibleEntries(typed: string, installedCodes: readonly string[]): PaletteEntry[] {
  const trimmed = typed.trim();
  if (trimmed.length < MIN_REFERENCE_CHARS || !/\d/.test(trimmed)) return [];
  const reference = parseReference(trimmed, installedCodes);
  if (!reference) return [];
  return [
    {
      value: `bible ${typed}`,
      label: "Afficher ",
      strong: formatReference(reference, "fr"),
      labelAfter: " en direct",
      hint: "Entrée = en direct",
      icon: BookOpen,
      color: sectionColors.scripture,
      alwaysVisible: true,
      effect: { type: "scripture", reference: typed },
    },
    {
      value: `bible-open ${typed}`,
      label: "Ouvrir dans le module Bible",
      icon: BookOpen,
      alwaysVisible: true,
      effect: { type: "bibleTab" },
    },
  ];
}

/** What the palette matches an item against: its title and the start of its lyrics. */
function itemSearchValue(item: Pick<Item, "title" | "slides">): string {
  const lyrics = item.slides.flatMap((s) => s.text.lines).join(" ");
  return `${item.title} ${lyrics.slice(0, ITEM_SEARCH_CHARS)}`;
}

/** The item entries; depends only on the library, so it is computed once per change of it. */
export function itemEntries(items: Readonly<Record<string, Item>>): PaletteEntry[] {
  const seen = new Set<string>();
  const entries: PaletteEntry[] = [];
  for (const item of Object.values(items)) {
    if (isTransientItemId(item.id)) continue;
    // Two items with the same text (a song imported twice) still need two distinct values;
    // zero-width spaces are never typed, so they change no match.
    let value = itemSearchValue(item);
    while (seen.has(value)) value += "\u200b";
    seen.add(value);
    const style = kindStyles[item.kind];
    entries.push({
      value,
      label: item.title,
      hint: style.label,
      icon: style.icon,
      color: style.color,
      effect: { type: "select", itemId: item.id },
    });
  }
  return entries;
}

/** One entry per plan to switch to (the current one is left out), the most recent first. */
export function planEntries(otherPlans: readonly Programme[]): PaletteEntry[] {
  const seen = new Set<string>();
  return listedPlans(otherPlans).map((plan) => {
    let value = `programme ${plan.name}`;
    while (seen.has(value)) value += "\u200b";
    seen.add(value);
    const n = plan.itemIds.length;
    return {
      value,
      label: `Ouvrir le programme « ${plan.name} »`,
      hint: `${n} élément${n > 1 ? "s" : ""}`,
      icon: ListChecks,
      effect: { type: "plan", planId: plan.id },
    };
  });
}

const actionEntries: PaletteEntry[] = roomActions.map((action) => ({
  value: action.label,
  label: action.label,
  hint: action.hint,
  icon: action.icon,
  effect: { type: "action", action: action.name },
}));

const themeEntries: PaletteEntry[] = themes.map((theme) => ({
  value: `fond ${theme.name}`,
  label: `Fond « ${theme.name} »`,
  icon: Palette,
  effect: { type: "background", themeId: theme.id },
}));

/** The groups in their order; a group without entries is left out. */
export function paletteGroups(
  typed: string,
  installedCodes: readonly string[],
  items: readonly PaletteEntry[],
  plans: readonly PaletteEntry[] = [],
): PaletteGroup[] {
  const groups: PaletteGroup[] = [
    { id: "bible", heading: "Bible", entries: bibleEntries(typed, installedCodes) },
    { id: "items", heading: "Chants & éléments", entries: items },
    { id: "plans", heading: "Programmes", entries: plans },
    { id: "actions", heading: "Actions", entries: actionEntries },
    { id: "themes", heading: "Fonds", entries: themeEntries },
  ];
  return groups.filter((g) => g.entries.length > 0);
}

/** At most this many entries of a group are drawn; the rest are counted under it. */
export const PALETTE_GROUP_LIMIT = 50;

function capped(
  group: PaletteGroup,
  entries: readonly PaletteEntry[],
  limit: number,
): PaletteGroup {
  if (entries.length <= limit) return { ...group, entries };
  return { ...group, entries: entries.slice(0, limit), more: entries.length - limit };
}

/**
 * The visible groups for `search`, from each entry's score (`scoresOf` gives a group's scores in
 * its entries' order): entries scoring 0 hidden except those always visible; entries ordered by
 * score inside their group and groups by their best score (both stable, so ties keep the list's
 * order). With nothing typed, everything in list order. Each group keeps its first `limit`.
 */
export function rankPalette(
  groups: readonly PaletteGroup[],
  search: string,
  scoresOf: (group: PaletteGroup) => readonly number[],
  limit: number = PALETTE_GROUP_LIMIT,
): PaletteGroup[] {
  if (search === "") return groups.map((g) => capped(g, g.entries, limit));
  const ranked = groups.map((group) => {
    const scores = scoresOf(group);
    const scored = group.entries
      .map((entry, i) => ({ entry, score: scores[i] ?? 0 }))
      .filter((s) => s.score > 0 || s.entry.alwaysVisible)
      .sort((a, b) => b.score - a.score);
    const best = scored.reduce((m, s) => Math.max(m, s.score), 0);
    return {
      group: capped(
        group,
        scored.map((s) => s.entry),
        limit,
      ),
      best,
    };
  });
  return ranked
    .filter((r) => r.group.entries.length > 0)
    .sort((a, b) => b.best - a.best)
    .map((r) => r.group);
}
