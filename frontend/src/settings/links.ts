// The application's web pages, opened in the system browser from the About
// section. The addresses are settings of the interface's build
// (VITE_MATHLOOM_WEBSITE_URL, VITE_MATHLOOM_SUPPORT_EMAIL).

/** The application's website, without a final "/". */
export const WEBSITE_URL = (import.meta.env.VITE_MATHLOOM_WEBSITE_URL ?? 'https://mathloom.example').replace(/\/+$/, '');
const supportEmail = import.meta.env.VITE_MATHLOOM_SUPPORT_EMAIL ?? 'support@mathloom.example';

export interface AboutLink {
  label: string;
  target: string;
}

export const ABOUT_LINKS: readonly AboutLink[] = [
  { label: 'Website', target: `${WEBSITE_URL}/` },
  { label: 'Privacy Policy', target: `${WEBSITE_URL}/privacy-policy.html` },
  { label: 'Terms of Service', target: `${WEBSITE_URL}/terms.html` },
  { label: 'Refund Policy', target: `${WEBSITE_URL}/refund.html` },
  { label: 'Contact support', target: `mailto:${supportEmail}` },
];
