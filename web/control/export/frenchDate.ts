// Dates as French readers write them on an order of service.

const longDate = new Intl.DateTimeFormat("fr-FR", {
  weekday: "long",
  day: "numeric",
  month: "long",
  year: "numeric",
});

/** "dimanche 4 mai 2025". */
export function frenchLongDate(date: Date): string {
  return longDate.format(date);
}
